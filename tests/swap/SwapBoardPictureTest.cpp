// The swap board drawn headless on a 640 x 960 window: every gem in its slot, nothing drawn
// outside the board. Run with LUMORA_PICTURE_DIR set to keep the picture of the board at rest
// (with a bomb and a super gem) as swap_board_at_rest.png in that folder.
#include <string>

#include "support/BoardFixture.h"

namespace {

class SwapBoardPicture : public BoardFixture {
protected:
    SwapBoardPicture() : BoardFixture(egSwap) {}
};

TEST_F(SwapBoardPicture, GemsAreDrawnInTheirSlotsAndClippedToTheBoard) {
    auto picture = quietBoard();
    picture[2][2] = 'b';  // a bomb of type 1
    picture[4][5] = 'C';  // a super gem of type 2
    picture[7] = "55353434";
    load(picture);
    start();
    seconds(1.0f);
    ASSERT_TRUE(inHintState());

    const engine::Pixels pixels = screenshot();
    ASSERT_EQ(pixels.width, 640);
    ASSERT_EQ(pixels.height, 960);
    for (int col = 0; col < 8; ++col)
        for (int row = 0; row < 8; ++row) {
            SCOPED_TRACE(testing::Message() << col << "," << row);
            EXPECT_TRUE(litNear(pixels, pointAt(col, row)));
        }
    EXPECT_EQ(litOutsideBoard(pixels), 0);
    keepPicture(pixels, "swap_board_at_rest.png");
}

TEST_F(SwapBoardPicture, NewGemsAboveTheBoardAreNotDrawn) {
    load(std::vector<std::string>(8, "........"));
    start();
    frames(1);  // one column of new gems waits above the board
    int waiting = 0;
    for (engine::Node* child : board->tileBatch->children())
        waiting += child->position().y > 320.0f;
    ASSERT_EQ(waiting, 8);
    EXPECT_EQ(litOutsideBoard(screenshot()), 0);
}

}  // namespace
