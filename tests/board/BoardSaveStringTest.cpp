#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "board/BoardSaveString.h"

namespace {

using Cell = BoardSaveString::Cell;

Cell gem(int type, int effect, bool locked = false, bool timeBonus = false) {
    return Cell{false, type, effect, locked, timeBonus};
}

void expectCell(const Cell& actual, const Cell& expected) {
    EXPECT_EQ(actual.empty, expected.empty);
    if (expected.empty) return;
    EXPECT_EQ(actual.type, expected.type);
    EXPECT_EQ(actual.effect, expected.effect);
    EXPECT_EQ(actual.locked, expected.locked);
    EXPECT_EQ(actual.timeBonus, expected.timeBonus);
}

// A malformed cell: a plain, unlocked gem without bonus, of some type below `types`.
void expectRandomPlainGem(const Cell& cell, int types) {
    EXPECT_FALSE(cell.empty);
    EXPECT_GE(cell.type, 0);
    EXPECT_LT(cell.type, types);
    EXPECT_EQ(cell.effect, 0);
    EXPECT_FALSE(cell.locked);
    EXPECT_FALSE(cell.timeBonus);
}

}  // namespace

TEST(BoardSaveString, CellsAreWrittenAsFourDigitsOrNothing) {
    std::string text;
    BoardSaveString::appendCell(text, gem(3, 1));
    BoardSaveString::appendCell(text, gem(0, 2, false, true));
    BoardSaveString::appendCell(text, Cell{});
    BoardSaveString::appendCell(text, gem(5, 3, true, false));
    EXPECT_EQ(text, "~3,1,0,0~0,2,0,1~~5,3,1,0");
}

TEST(BoardSaveString, FullBoardRoundTrips) {
    BoardSaveString::Cells cells{};
    std::string text;
    for (int i = 0; i < BoardSaveString::kCells; ++i) {
        cells[i] = gem(i % 6, i % 4, i % 3 == 0, i % 5 == 0);
        BoardSaveString::appendCell(text, cells[i]);
    }
    EXPECT_EQ(text.size(), 512u);
    const BoardSaveString::Cells read = BoardSaveString::read(text, 6);
    for (int i = 0; i < BoardSaveString::kCells; ++i) {
        SCOPED_TRACE(i);
        expectCell(read[i], cells[i]);
    }
}

TEST(BoardSaveString, EachTildeStartsOneCell) {
    struct Case {
        const char* text;
        Cell cells[4];
    };
    const Case cases[] = {
        {"~3,1,0,0~~0,2,0,1", {gem(3, 1), Cell{}, gem(0, 2, false, true), Cell{}}},
        {"~~~~1,1,1,0", {Cell{}, Cell{}, Cell{}, gem(1, 1, true)}},
        {"saved board: ~4,3,0,0~2,1,0,0", {gem(4, 3), gem(2, 1), Cell{}, Cell{}}},
        {"no tilde at all 1,1,0,0", {Cell{}, Cell{}, Cell{}, Cell{}}},
        {"~", {Cell{}, Cell{}, Cell{}, Cell{}}},
        {"~2,1,0,0~", {gem(2, 1), Cell{}, Cell{}, Cell{}}},
        // An effect above 3 is kept as it stands; any non-zero flag digit is set.
        {"~2,5,9,7", {gem(2, 5, true, true), Cell{}, Cell{}, Cell{}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const BoardSaveString::Cells cells = BoardSaveString::read(c.text, 6);
        for (int i = 0; i < 4; ++i) expectCell(cells[i], c.cells[i]);
        for (int i = 4; i < BoardSaveString::kCells; ++i) EXPECT_TRUE(cells[i].empty);
    }
}

TEST(BoardSaveString, MalformedCellsBecomeRandomPlainGems) {
    struct Case {
        const char* cell;
        int types;
    };
    const Case cases[] = {
        {"~12,1,0,0", 6},                   // two-digit field: eight characters
        {"~1,1,0", 6},                      // too short
        {"~x", 6},        {"~6,1,0,0", 6},  // no sixth type on the swap board
        {"~9,2,1,1", 9},                    // nor a tenth on the slide board
        {"~4,1,0,0", 4},                    // nor a fifth on the tap board
        {"~1234567", 6},                    // digits run on: type 1234567
    };
    srandom(5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        for (int round = 0; round < 50; ++round) {
            const BoardSaveString::Cells cells = BoardSaveString::read(c.cell, c.types);
            expectRandomPlainGem(cells[0], c.types);
            EXPECT_TRUE(cells[1].empty);
        }
    }
    // The highest type of each board is still well formed.
    expectCell(BoardSaveString::read("~5,1,0,0", 6)[0], gem(5, 1));
    expectCell(BoardSaveString::read("~8,1,0,0", 9)[0], gem(8, 1));
}

TEST(BoardSaveString, ReadsNoMoreThan4095CharactersAfterTheFirstTilde) {
    // The second cell straddles the cut: only "2,2," of it is read, which is malformed.
    const std::string text = "~" + std::string(4090, 'x') + "~2,2,1,1";
    ASSERT_EQ(text.size(), 1 + 4095 + 3u);  // "1,1" is past the cut
    const BoardSaveString::Cells cells = BoardSaveString::read(text, 6);
    expectRandomPlainGem(cells[0], 6);
    expectRandomPlainGem(cells[1], 6);

    // One character less before it and the whole cell fits.
    const std::string shorter = "~" + std::string(4087, 'x') + "~2,2,1,1";
    expectCell(BoardSaveString::read(shorter, 6)[1], gem(2, 2, true, true));
}

TEST(BoardSaveString, StopsAfterSixtyFourCells) {
    std::string text = "lead~";
    for (int i = 0; i < 70; ++i) text += "~3,1,0,0";
    // "lead~" then "~": the first cell is empty, the next 63 are gems, the rest is dropped.
    const BoardSaveString::Cells cells = BoardSaveString::read(text, 6);
    EXPECT_TRUE(cells[0].empty);
    for (int i = 1; i < BoardSaveString::kCells; ++i) expectCell(cells[i], gem(3, 1));
}
