// The grid check that board tests and the bot soak rely on: each kind of fault is named.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "support/BoardTestSupport.h"
#include "support/HeadlessRig.h"

// Each case fills a board, spoils it in one way and compares the first fault reported with the
// expected text. Several spoilings appear both with and without atRest, because an empty slot or a
// moving gem is a fault only once the board has settled.
TEST(BoardInvariants, NamesEachFaultOfTheGrid) {
    HeadlessRig rig;
    engine::setLogToStderr(false);
    loadGemSheet();
    const struct {
        const char* fault;  // the expected first fault, or "" for a sound grid
        bool atRest;
        std::function<void(ModelBoard&)> spoil;
    } cases[] = {
        {"", true, [](ModelBoard&) {}},
        {"(0,0) empty at rest", true, [](ModelBoard& b) { b.blocks->setBlockToNullAtXY(0, 0); }},
        {"", false, [](ModelBoard& b) { b.blocks->setBlockToNullAtXY(0, 0); }},
        {"(3,4) holds a gem that is in another slot too", false,
         [](ModelBoard& b) {
             // The slot is emptied first because setting an occupied one is logged. Afterwards
             // (0,0) and (3,4) hold the same pointer, and the fault names the later slot.
             b.blocks->setBlockToNullAtXY(3, 4);
             b.blocks->setBlockTileAtXY(b.blocks->getBlockAtXY(0, 0), 3, 4);
         }},
        {"(2,2) holds a gem of no valid type", false,
         [](ModelBoard& b) { b.blocks->getBlockAtXY(2, 2)->type = 6; }},
        {"(1,5) holds a gem outside the tile batch", false,
         [](ModelBoard& b) {
             TileClass* tile = b.blocks->getBlockAtXY(1, 5);
             // The extra reference keeps the gem alive between leaving the tile batch and being
             // added to the board; the release below gives it back.
             tile->retain();
             tile->removeFromParent(false);
             b.addChild(tile);
             tile->release();
         }},
        {"(6,1) holds a gem being cleared that is marked at rest", false,
         [](ModelBoard& b) { b.blocks->getBlockAtXY(6, 1)->deleting = true; }},
        {"(6,1) holds a gem being cleared at rest", true,
         [](ModelBoard& b) {
             TileClass* tile = b.blocks->getBlockAtXY(6, 1);
             tile->deleting = true;
             // Without this the gem would still be marked stable and would trip the fault of the
             // case before, which is reported even when the board is not at rest.
             tile->stable = false;
         }},
        {"(7,7) holds a moving gem at rest", true,
         [](ModelBoard& b) { b.blocks->getBlockAtXY(7, 7)->stable = false; }},
        {"", false, [](ModelBoard& b) { b.blocks->getBlockAtXY(7, 7)->stable = false; }},
        {"(4,0) holds a marked gem at rest", true,
         [](ModelBoard& b) { b.blocks->getBlockAtXY(4, 0)->matchMark = MARK_DELETE; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        ModelBoard* board = ModelBoard::alloc();
        // Neighbours in a row or column differ by one modulo 6, so the board starts with no two
        // equal gems side by side; (7,7), for example, gets 14 % 6 = 2.
        for (int col = 0; col < 8; ++col)
            for (int row = 0; row < 8; ++row) board->placeGem((col + row) % 6, col, row);
        c.spoil(*board);
        // With six types, 0 to 5 are valid, which makes the 6 set in one of the cases the lowest
        // invalid type.
        const std::vector<std::string> faults =
            boardInvariantFaults(*board->blocks, *board->tileBatch, 6, c.atRest);
        EXPECT_EQ(faults.empty() ? "" : faults.front(), c.fault);
        // Every case has its own board, so no spoiling carries over into the next.
        board->release();
    }
}
