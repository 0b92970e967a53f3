/*
 * Checks the grid of gem slots by looking at both the slots and the log, since misuse of the grid
 * shows up as log lines and not as failures. The fixture gives each test a new 8 x 8 grid and an
 * empty log, so the counts start from zero. Within a test the log keeps growing unless it is
 * cleared, and later counts include earlier lines. The grid's size lives in the globals cols and
 * rows, which outlast any one grid.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/Blocks.h"
#include "engine/core/Log.h"

namespace {

// The grid never looks inside a gem, so distinct addresses stand in for gems here.
TileClass* gem(int i) {
    // Static storage keeps gem(1) the same address on every call, which the pointer comparisons
    // need. The index must stay within 0 to 15, and the result must never be dereferenced, as no
    // TileClass lives there.
    static char storage[16];
    return reinterpret_cast<TileClass*>(&storage[i]);
}

class BlocksTest : public testing::Test {
protected:
    void SetUp() override {
        engine::setLogToStderr(false);
        engine::clearLog();
        // The grid is created after the log is cleared, so a line logged by its creation would
        // fail the first test.
        blocks = Blocks::initWithColsAndRows(8, 8);
    }
    // Gives up the single reference the new grid starts with.
    void TearDown() override { blocks->release(); }

    Blocks* blocks = nullptr;
};

}  // namespace

TEST_F(BlocksTest, NewGridIsEmptyAndSetsTheGlobalSize) {
    EXPECT_EQ(blocks->referenceCount(), 1);
    EXPECT_EQ(cols, 8);
    EXPECT_EQ(rows, 8);
    for (int col = 0; col < 8; ++col)
        for (int row = 0; row < 8; ++row) {
            EXPECT_TRUE(blocks->isNullAtXY(col, row));
            EXPECT_FALSE(blocks->isNotNull({col, row}));
        }
    EXPECT_TRUE(engine::logLines().empty());
}

TEST_F(BlocksTest, SetGetAndClearSlots) {
    blocks->setBlockTileAtXY(gem(1), 2, 5);
    EXPECT_EQ(blocks->getBlock({2, 5}), gem(1));
    EXPECT_TRUE(blocks->isNotNullAtXY(2, 5));
    EXPECT_EQ(blocks->getBlockIndexByTile(gem(1)), (STRUCT_TILE_INDEX{2, 5}));
    EXPECT_TRUE(engine::logLines().empty());

    // Overwriting an occupied slot is logged and replaces the pointer.
    blocks->setBlockTile(gem(2), {2, 5});
    EXPECT_EQ(engine::logCount("block is falseT null, use setNull to clear the slot before Set"),
              1);
    EXPECT_EQ(blocks->getBlockAtXY(2, 5), gem(2));

    blocks->setBlockToNull({2, 5});
    EXPECT_TRUE(blocks->isNull({2, 5}));
    // The slot was emptied just above, so only this second clearing is logged, which makes the
    // count 1.
    blocks->setBlockToNullAtXY(2, 5);
    EXPECT_EQ(engine::logCount("block is already null, is there something wrong?"), 1);

    // Reading an empty slot returns null and logs a line; the isNull query above left none, hence
    // a count of 1.
    EXPECT_EQ(blocks->getBlockAtXY(2, 5), nullptr);
    EXPECT_EQ(engine::logCount("block is null, use isNullAt/isNotNullAt for checking"), 1);
}

TEST_F(BlocksTest, SearchesColumnByColumnFromTheTop) {
    blocks->setBlockTileAtXY(gem(3), 4, 1);
    blocks->setBlockTileAtXY(gem(3), 1, 6);  // the same gem twice: column 1 comes first
    EXPECT_EQ(blocks->getBlockIndexByTile(gem(3)), (STRUCT_TILE_INDEX{1, 6}));
    // Only the first match is cleared, here (1,6); the copy in (4,1) stays for the next call to
    // find.
    blocks->removeTile(gem(3));
    EXPECT_TRUE(blocks->isNullAtXY(1, 6));
    EXPECT_EQ(blocks->getBlockAtXY(4, 1), gem(3));

    blocks->removeTile(gem(3));
    // By now both copies are gone, so of the three removals only this one logs that the gem was
    // not found.
    blocks->removeTile(gem(3));
    EXPECT_EQ(engine::logCount("Blocks:removeTile: tile not found from blocks"), 1);
    EXPECT_EQ(blocks->getBlockIndexByTile(gem(4)), (STRUCT_TILE_INDEX{-1, -1}));
    EXPECT_EQ(engine::logCount("Blocks:getBlockIndexByTile: tile not found from blocks"), 1);
}

TEST_F(BlocksTest, SwapMovesIntoEmptySlotsWithOneLinePerEmptySlot) {
    blocks->setBlockTileAtXY(gem(1), 0, 0);
    blocks->setBlockTileAtXY(gem(2), 1, 0);
    blocks->swapBlocks({0, 0}, {1, 0});
    EXPECT_EQ(blocks->getBlockAtXY(0, 0), gem(2));
    EXPECT_EQ(blocks->getBlockAtXY(1, 0), gem(1));
    EXPECT_TRUE(engine::logLines().empty());

    blocks->swapBlocks({1, 0}, {1, 1});
    EXPECT_TRUE(blocks->isNullAtXY(1, 0));
    EXPECT_EQ(blocks->getBlockAtXY(1, 1), gem(1));
    EXPECT_EQ(engine::logCount("swapping block must not be null"), 1);

    // Both slots are empty, which adds two lines to the one from the swap before, 3 in all.
    blocks->swapBlocks({5, 5}, {6, 6});
    EXPECT_EQ(engine::logCount("swapping block must not be null"), 3);
}

TEST_F(BlocksTest, PositionsOffTheGridAreLoggedAndTouchNothing) {
    // The lines are the complete log expected from the operation, in order, so an extra line fails
    // the case too.
    struct Case {
        const char* operation;
        int col, row;
        std::vector<std::string> lines;
    };
    // This gem is the witness: it is the valid partner in the swap case, and it must still be in
    // its slot after every operation.
    blocks->setBlockTileAtXY(gem(1), 7, 7);
    const std::string badCol = "out-of-bound col number ", badRow = "out-of-bound row number ";
    const Case cases[] = {
        {"get", 8, 0, {badCol + "8"}},
        {"get", -1, 9, {badCol + "-1"}},  // a bad column hides the row
        {"get", 0, 8, {badRow + "8"}},
        {"isNull", 0, -1, {badRow + "-1"}},
        {"isNull", 9, -2, {badCol + "9", badRow + "-2"}},
        {"isNotNull", 8, 8, {badCol + "8", badRow + "8"}},
        {"set", -3, 7, {badCol + "-3"}},
        {"setNull", 7, 8, {badRow + "8"}},
        {"swap", 7, 9, {badRow + "9"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.operation) + " " + std::to_string(c.col) + "," +
                     std::to_string(c.row));
        engine::clearLog();
        const std::string op = c.operation;
        // Reading stops at the first bad coordinate, while the two queries report both: isNull at
        // (9,-2) logs the column and then the row. A position off the grid counts as null in
        // either query.
        if (op == "get") {
            EXPECT_EQ(blocks->getBlockAtXY(c.col, c.row), nullptr);
        } else if (op == "isNull") {
            EXPECT_TRUE(blocks->isNullAtXY(c.col, c.row));
        } else if (op == "isNotNull") {
            EXPECT_FALSE(blocks->isNotNullAtXY(c.col, c.row));
        }
        if (op == "set") blocks->setBlockTileAtXY(gem(2), c.col, c.row);
        if (op == "setNull") blocks->setBlockToNullAtXY(c.col, c.row);
        if (op == "swap") blocks->swapBlocks({7, 7}, {c.col, c.row});
        EXPECT_EQ(engine::logLines(), c.lines);
        EXPECT_EQ(blocks->getBlockAtXY(7, 7), gem(1));
    }
}

TEST_F(BlocksTest, SizesThatDoNotFitTheStorageAreCut) {
    blocks->init(9, -2);
    EXPECT_EQ(cols, 8);
    EXPECT_EQ(rows, 0);
    EXPECT_EQ(engine::logCount("Blocks: a grid of 9 x -2 does not fit, using 8 x 0"), 1);
    // Puts the globals back to 8 x 8 before the grid is released, so the cut size does not outlast
    // this test.
    blocks->init(8, 8);
}
