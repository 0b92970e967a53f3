// The slide board drawn headless on a 640 x 960 window in the middle of a slide: the dragged
// row and its copies where the drag puts them, the group that the shift would form wobbling,
// nothing drawn outside the board. Run with LUMORA_PICTURE_DIR set to keep the picture as
// slide_board_sliding.png in that folder.
#include "slide/GameBoard2.h"
#include "support/BoardFixture.h"

namespace {

class SlideBoardPicture : public BoardFixture {
protected:
    SlideBoardPicture() : BoardFixture(egSlide) {}
};

TEST_F(SlideBoardPicture, ASlideInProgressShowsItsCopiesAndItsWobblingGroup) {
    // All nine types, a super gem at (6, 4) and a bomb in row 7, whose 8s meet when the row
    // moves right by one cell.
    load({"01234567", "34567801", "67801234", "01234567", "345678I1", "67801234", "01234567",
          "88d45678"});
    start();
    ASSERT_TRUE(runUntilRest(2.0f));
    board->touchBegan(pointAt(2, 7));
    board->touchMoved(pointAt(2, 7, 50, 0));
    frames(5);  // the wobble under way

    auto* slide = static_cast<GameBoard2*>(board);
    ASSERT_EQ(slide->tileShifted, 1);
    TileClass* copy = slide->wrapCopies[0][7];  // the 8 of column 7, come round to column 0
    EXPECT_EQ(copy->position(), pointAt(0, 7, 10, 0));
    for (const TileClass* tile : {copy, gem(0, 7), gem(1, 7)})
        EXPECT_NE(tile->container->rotation(), 0.0f);
    EXPECT_EQ(gem(3, 7)->container->rotation(), 0.0f);

    const engine::Pixels pixels = screenshot();
    EXPECT_TRUE(litNear(pixels, copy->position()));
    for (int col = 0; col < 7; ++col) EXPECT_TRUE(litNear(pixels, gem(col, 7)->position()));
    EXPECT_EQ(litOutsideBoard(pixels), 0);
    keepPicture(pixels, "slide_board_sliding.png");
    board->touchEnd(pointAt(2, 7, 50, 0));
}

}  // namespace
