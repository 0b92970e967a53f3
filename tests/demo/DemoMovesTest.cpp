// The demo player's own move search, on small boards written as text: the swaps that line up
// three, the slides that join three or more, the groups a tap clears, and what it leaves alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "demo/DemoMoves.h"

namespace {

// A board from rows of digits, top row first ('.' no playable gem, a capital letter a locked
// gem of the type of its position in the alphabet: 'A' is 0).
TypeGrid grid(const std::vector<std::string>& rows) {
    TypeGrid g;
    g.rows = static_cast<int>(rows.size());
    g.cols = static_cast<int>(rows.front().size());
    for (int row = 0; row < g.rows; ++row) {
        for (int col = 0; col < g.cols; ++col) {
            const char c = rows[row][col];
            g.types[col][row] = c == '.' ? -1 : c >= 'A' ? c - 'A' : c - '0';
            g.locked[col][row] = c >= 'A';
        }
    }
    return g;
}

TEST(DemoMoves, SwapsThatLineUpThree) {
    // Only swapping (2,0) with (3,0) puts three 1s in the top row; the rest stay apart.
    const TypeGrid board = grid({"1121", "2345", "3452", "4523"});
    EXPECT_EQ(DemoMoves::swaps(board), (std::vector<DemoMove>{{2, 0, 1, 0, 1}}));
    EXPECT_TRUE(DemoMoves::swaps(grid({"0123", "1230", "2301", "3012"})).empty());
    EXPECT_TRUE(DemoMoves::swaps(grid({"11.1", "2345", "3452", "4523"})).empty())
        << "a moving gem is not swapped";
}

TEST(DemoMoves, SlidesThatJoinThreeTouchingGems) {
    // Shifting the middle row right by one puts its 0 under the 0s above and beside: a group
    // of three of any shape counts.
    const TypeGrid board = grid({"0012", "0341", "2130"});
    const std::vector<DemoMove> slides = DemoMoves::slides(board);
    ASSERT_FALSE(slides.empty());
    EXPECT_NE(std::find(slides.begin(), slides.end(), DemoMove{0, 1, 1, 0, 1}), slides.end());
    for (const DemoMove& m : slides) EXPECT_TRUE(m.cells >= 1 && m.cells <= 3);
    // Locking every gem of that row keeps it where it is.
    const TypeGrid locked = grid({"0012", "ADEB", "2130"});
    for (const DemoMove& m : DemoMoves::slides(locked)) EXPECT_FALSE(m.drow == 0 && m.row == 1);
}

TEST(DemoMoves, TapsOneGemOfEachGroup) {
    const TypeGrid board = grid({"0012", "3302", "3112"});
    // 0s at (0,0) (1,0) (2,1): (2,1) does not touch them; 3s (0,1) (1,1) (0,2); 2s (3,0) (3,1)
    // (3,2).
    EXPECT_EQ(DemoMoves::taps(board), (std::vector<DemoMove>{{0, 1, 0, 0, 0}, {3, 0, 0, 0, 0}}));
}

}  // namespace
