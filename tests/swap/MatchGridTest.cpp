// The swap board's match rules and move search on plain type snapshots.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <utility>

#include "common/KoMath.h"
#include "swap/MatchGrid.h"

namespace {

// A picture of the board, row 0 first: a digit is a gem type, '.' no gem.
using Picture = const char* [8];

// Slots drawn '.' are never set and keep what a new MatchGrid holds. The picture is indexed row
// first while setType() takes the column first, so the two indices change places here.
MatchGrid gridFrom(const Picture& picture) {
    MatchGrid grid;
    for (int row = 0; row < 8; ++row)
        for (int col = 0; col < 8; ++col)
            if (picture[row][col] != '.') grid.setType(col, row, picture[row][col] - '0');
    return grid;
}

// The marks as a picture: '.' none, 'x' cleared, 'B' bomb, 'S' super gem.
std::string marksOf(const MatchGrid& grid) {
    std::string text;
    for (int row = 0; row < 8; ++row) {
        // The mark itself picks the character: 0 gives '.', 1 'x', 2 'B' and 3 'S'. The string has
        // no letter for a higher mark, so a new kind of mark needs one here and in the expected
        // pictures.
        for (int col = 0; col < 8; ++col) text += ".xBS"[grid.markAt(col, row)];
        text += '\n';
    }
    return text;
}

// Ends each row with a newline just as marksOf() does, so the two texts can be compared whole and
// a failure prints both boards row by row.
std::string join(const Picture& picture) {
    std::string text;
    for (const char* line : picture) text += std::string(line) + '\n';
    return text;
}

// One board and the marks that markRuns() must leave on it; a mark stands at the same column and
// row as its gem.
struct MatchCase {
    const char* name;
    Picture board;
    Picture marks;
};

// Row 0 is the top row. A run of four puts its bomb at the second gem from the left in a row but
// at the third from the top in a column, so each direction has its own cases. The long runs fit
// counting afresh after a super gem: in seven, the third gem is the super gem, the fourth to
// seventh are then a run of four, and its bomb is the fifth gem in a row and the sixth in a
// column. In eight, the five gems left give a second super gem; in six, the three left give none.
const MatchCase kMatchCases[] = {
    {"three in a row",
     {"111.....", "........", "........", "........", "........", "........", "........",
      "........"},
     {"xxx.....", "........", "........", "........", "........", "........", "........",
      "........"}},
    {"four in a row makes a bomb at the second gem",
     {"..2222..", "........", "........", "........", "........", "........", "........",
      "........"},
     {"..xBxx..", "........", "........", "........", "........", "........", "........",
      "........"}},
    {"five in a row makes a super gem in the middle",
     {".33333..", "........", "........", "........", "........", "........", "........",
      "........"},
     {".xxSxx..", "........", "........", "........", "........", "........", "........",
      "........"}},
    {"six in a row: one super gem at the third",
     {"444444..", "........", "........", "........", "........", "........", "........",
      "........"},
     {"xxSxxx..", "........", "........", "........", "........", "........", "........",
      "........"}},
    {"seven in a row: super at the third, bomb at the fifth",
     {"5555555.", "........", "........", "........", "........", "........", "........",
      "........"},
     {"xxSxBxx.", "........", "........", "........", "........", "........", "........",
      "........"}},
    {"eight in a row: super gems at the third and the sixth",
     {"00000000", "........", "........", "........", "........", "........", "........",
      "........"},
     {"xxSxxSxx", "........", "........", "........", "........", "........", "........",
      "........"}},
    {"three in a column",
     {"........", "1.......", "1.......", "1.......", "........", "........", "........",
      "........"},
     {"........", "x.......", "x.......", "x.......", "........", "........", "........",
      "........"}},
    {"four in a column makes a bomb at the third from the top",
     {"........", "........", "...2....", "...2....", "...2....", "...2....", "........",
      "........"},
     {"........", "........", "...x....", "...x....", "...B....", "...x....", "........",
      "........"}},
    {"five in a column makes a super gem in the middle",
     {"....3...", "....3...", "....3...", "....3...", "....3...", "........", "........",
      "........"},
     {"....x...", "....x...", "....S...", "....x...", "....x...", "........", "........",
      "........"}},
    {"six in a column: one super gem at the third",
     {"........", "........", ".......4", ".......4", ".......4", ".......4", ".......4",
      ".......4"},
     {"........", "........", ".......x", ".......x", ".......S", ".......x", ".......x",
      ".......x"}},
    {"seven in a column: super at the third, bomb at the sixth",
     {"5.......", "5.......", "5.......", "5.......", "5.......", "5.......", "5.......",
      "........"},
     {"x.......", "x.......", "S.......", "x.......", "x.......", "B.......", "x.......",
      "........"}},
    {"eight in a column: super gems at the third and the sixth",
     {"..0.....", "..0.....", "..0.....", "..0.....", "..0.....", "..0.....", "..0.....",
      "..0....."},
     {"..x.....", "..x.....", "..S.....", "..x.....", "..x.....", "..S.....", "..x.....",
      "..x....."}},
    {"L: super gem at the corner",
     {"........", "........", "111.....", "1.......", "1.......", "........", "........",
      "........"},
     {"........", "........", "Sxx.....", "x.......", "x.......", "........", "........",
      "........"}},
    {"T: super gem where the runs meet",
     {"222.....", ".2......", ".2......", "........", "........", "........", "........",
      "........"},
     {"xSx.....", ".x......", ".x......", "........", "........", "........", "........",
      "........"}},
    {"cross: super gem in the middle",
     {"........", "..3.....", ".333....", "..3.....", "........", "........", "........",
      "........"},
     {"........", "..x.....", ".xSx....", "..x.....", "........", "........", "........",
      "........"}},
    {"vertical four ending in a horizontal run: super at its end, no bomb",
     {"4.......", "4.......", "4.......", "444.....", "........", "........", "........",
      "........"},
     {"x.......", "x.......", "x.......", "Sxx.....", "........", "........", "........",
      "........"}},
    {"two gems of a kind and a gap are no run",
     {"11.1....", "1.......", "........", "1.......", "........", "........", "........",
      "........"},
     {"........", "........", "........", "........", "........", "........", "........",
      "........"}},
};

TEST(MatchGrid, MarksRunsAndSpecialPlaces) {
    for (const auto& c : kMatchCases) {
        SCOPED_TRACE(c.name);
        MatchGrid grid = gridFrom(c.board);
        const std::string expected = join(c.marks);
        // markRuns() has to come first, because it sets the marks that marksOf() reads below. Its
        // answer must be true exactly when the expected picture holds something other than dots;
        // the last case, all dots, is the one that expects false.
        EXPECT_EQ(grid.markRuns(), expected.find_first_not_of(".\n") != std::string::npos);
        EXPECT_EQ(marksOf(grid), expected);
    }
}

// Three equal values side by side would be a run if they were gem types. The types end at 5, so 6
// tests the first value past the range and 9 one further out.
TEST(MatchGrid, TypesOutsideTheSwapBoardNeverMatch) {
    MatchGrid grid;
    for (int col = 0; col < 3; ++col) grid.setType(col, 0, 6);  // no gem type
    for (int col = 0; col < 3; ++col) grid.setType(col, 1, 9);
    EXPECT_FALSE(grid.markRuns());
}

// `col` and `row` are the slot findValidMove() must give: the left or the upper gem of the pair to
// swap, whichever of the two completes the run.
struct MoveCase {
    const char* name;
    Picture board;
    int col, row;  // -1, -1: no valid move
};

// The boards with a move change a few gems of the first one, where no swap lines up three. In the
// horizontal case row 7 begins 4 4 2 4, so swapping columns 2 and 3 gives 4 4 4 and the answer is
// (2, 7). In the second vertical case the 5 at (0, 1) moves up beside the two 5s of row 0, yet the
// answer is the upper slot, (0, 0). The last board has three blanks side by side and must still
// give no move.
const MoveCase kMoveCases[] = {
    {"four types in 2 x 2 tiles: no move at all",
     {"01010101", "23232323", "01010101", "23232323", "01010101", "23232323", "01010101",
      "23232323"},
     -1,
     -1},
    {"one horizontal swap: the left gem",
     {"01010101", "23232323", "01010101", "23232323", "01010101", "23232323", "01010101",
      "44243232"},
     2,
     7},
    {"one vertical swap, the upper gem moving down: the upper gem",
     {"01010101", "23232323", "01010101", "23232323", "01010101", "23232323", "01410101",
      "44232323"},
     2,
     6},
    {"one vertical swap, the lower gem moving up",
     {"05510101", "53232323", "01010101", "23232323", "01010101", "23232323", "01010101",
      "23232323"},
     0,
     0},
    {"a blank slot is no partner",
     {"01010101", "23232323", "01010101", "23232323", "01010101", "23232323", "01010101",
      "...23232"},
     -1,
     -1},
};

// With at most one valid move there is nothing to choose between, so the answer has to be the same
// for each seed.
TEST(MatchGrid, FindsTheOnlyValidMoveWhateverTheDraws) {
    for (const auto& c : kMoveCases) {
        SCOPED_TRACE(c.name);
        const MatchGrid grid = gridFrom(c.board);
        for (unsigned seed = 1; seed <= 20; ++seed) {
            srandom(seed);
            // 99 is off the board and differs from -1, so the comparison below also proves that
            // the call writes both values when it finds no move.
            int col = 99, row = 99;
            EXPECT_EQ(grid.findValidMove(col, row), c.col >= 0);
            EXPECT_EQ(std::make_pair(col, row), std::make_pair(c.col, c.row));
        }
    }
}

// In row 0, 1 0 1 1 becomes 0 1 1 1; at the end of row 7, 4 5 4 4 becomes 5 4 4 4. The test works
// out beforehand which of the two the draw will favour and expects exactly that one.
TEST(MatchGrid, LaterValidMovesWinTheTieBreakByDraw) {
    // Two valid swaps: (0, 0)-(1, 0) first in scan order and (4, 7)-(5, 7) last.
    const Picture board = {"10114545", "23232323", "01010101", "23232323",
                           "01010101", "23232323", "01010101", "23234544"};
    const MatchGrid grid = gridFrom(board);
    std::set<std::pair<int, int>> seen;
    for (unsigned seed = 1; seed <= 40; ++seed) {
        // One draw is made, for the second move; it replaces the first when it says true.
        srandom(seed);
        const bool later = KoMath::RandomBoolean();
        // Seeding again rewinds the generator, so findValidMove() meets the same draw that `later`
        // holds. A further draw inside it before the tie would shift the sequence and break the
        // match.
        srandom(seed);
        int col = 0, row = 0;
        ASSERT_TRUE(grid.findValidMove(col, row));
        EXPECT_EQ(std::make_pair(col, row), later ? std::make_pair(4, 7) : std::make_pair(0, 0));
        seen.insert({col, row});
    }
    // Both moves must have turned up. If all the seeds drew alike, the loop would have tested only
    // one side of the tie-break.
    EXPECT_EQ(seen.size(), 2u);
}

}  // namespace
