// The swap board drawn headless on a 640 x 960 window: every gem in its slot, nothing drawn
// outside the board. Run with LUMORA_PICTURE_DIR set to keep the picture of the board at rest
// (with a bomb and a super gem) as swap_board_at_rest.png in that folder.
#include <cstdlib>
#include <string>

#include "engine/render/Renderer.h"
#include "support/BoardFixture.h"

namespace {

class SwapBoardPicture : public BoardFixture {
protected:
    SwapBoardPicture() : BoardFixture(egSwap) {}
    // The window pixel (y from the bottom) of a board point: the board's lower left corner is
    // at design (0, 82), two pixels per design point.
    static int pixelX(float boardX) { return static_cast<int>(2 * boardX); }
    static int pixelY(float boardY) { return static_cast<int>(2 * (82 + boardY)); }

    // True when some pixel within two of (x, y) is lit.
    static bool litNear(const engine::Pixels& pixels, int x, int y) {
        for (int dx = -2; dx <= 2; ++dx)
            for (int dy = -2; dy <= 2; ++dy) {
                const engine::Color4B c = pixels.at(x + dx, y + dy);
                if (c.r + c.g + c.b > 60) return true;
            }
        return false;
    }

    // How many lit pixels the window has above the board (design y 402 to 480).
    static int litAboveBoard(const engine::Pixels& pixels) {
        int lit = 0;
        for (int y = pixelY(320) + 1; y < pixels.height; ++y)
            for (int x = 0; x < pixels.width; ++x) {
                const engine::Color4B c = pixels.at(x, y);
                lit += c.r + c.g + c.b > 60;
            }
        return lit;
    }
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

    const engine::Pixels pixels = rig.backend().screenshot();
    ASSERT_EQ(pixels.width, 640);
    ASSERT_EQ(pixels.height, 960);
    for (int col = 0; col < 8; ++col)
        for (int row = 0; row < 8; ++row) {
            SCOPED_TRACE(testing::Message() << col << "," << row);
            const engine::Point centre = board->positionOfBlock(STRUCT_TILE_INDEX{col, row});
            EXPECT_TRUE(litNear(pixels, pixelX(centre.x), pixelY(centre.y)));
        }
    EXPECT_EQ(litAboveBoard(pixels), 0);
    if (const char* dir = std::getenv("LUMORA_PICTURE_DIR")) {
        EXPECT_TRUE(pixels.savePng(std::string(dir) + "/swap_board_at_rest.png"));
    }
}

TEST_F(SwapBoardPicture, NewGemsAboveTheBoardAreNotDrawn) {
    load(std::vector<std::string>(8, "........"));
    start();
    frames(1);  // one column of new gems waits above the board
    int waiting = 0;
    for (engine::Node* child : board->tileBatch->children())
        waiting += child->position().y > 320.0f;
    ASSERT_EQ(waiting, 8);
    const engine::Pixels pixels = rig.backend().screenshot();
    EXPECT_EQ(litAboveBoard(pixels), 0);
}

}  // namespace
