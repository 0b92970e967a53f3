// The tap board drawn headless on a 640 x 960 window at rest after a tap: every gem in its
// slot, nothing drawn outside the board. Run with LUMORA_PICTURE_DIR set to keep the picture
// as tap_board_at_rest.png in that folder.
#include <cstdlib>

#include "support/BoardFixture.h"

namespace {

class TapBoardPicture : public BoardFixture {
protected:
    TapBoardPicture() : BoardFixture(egTap) {}
};

TEST_F(TapBoardPicture, ABoardAtRestShowsEveryGemInItsSlot) {
    srandom(4);
    load({"01231230", "12302301", "2a013012", "30120123", "01B31230", "12302301", "23013012",
          "30120000"});
    start();
    frames(1);
    board->touchBegan(pointAt(6, 7));
    board->touchEnd(pointAt(6, 7));  // the five 0s at the bottom right go, new gems fall
    ASSERT_GT(recorder.count("addGroupScore"), 0);
    ASSERT_TRUE(runUntilRest(5.0f));
    seconds(0.5f);

    const engine::Pixels pixels = screenshot();
    for (int col = 0; col < 8; ++col)
        for (int row = 0; row < 8; ++row) {
            SCOPED_TRACE(testing::Message() << col << "," << row);
            EXPECT_TRUE(litNear(pixels, pointAt(col, row)));
        }
    EXPECT_EQ(litOutsideBoard(pixels), 0);
    keepPicture(pixels, "tap_board_at_rest.png");
}

}  // namespace
