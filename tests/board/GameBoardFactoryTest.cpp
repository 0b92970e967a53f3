/*
 * Covers how boards are made by control type and how their contents are saved to text and loaded
 * again. The factory tests check the kind, ownership and gem count of each board, and what the
 * base class logs for bodies a subclass leaves out. The save tests load a text into a model board,
 * inspect the gems in the grid and compare the text saved from it with the one loaded. Many tests
 * read the shared log, so they clear it just before the step they measure.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>

#include "board/GameBoardFactory.h"
#include "engine/core/Log.h"
#include "slide/GameBoard2.h"
#include "support/BoardTestSupport.h"
#include "support/HeadlessRig.h"
#include "swap/GameBoard1.h"
#include "tap/GameBoard3.h"

namespace {

// Provides only what every board must; everything else runs the base bodies.
class BareBoard : public GameBoardFactory {
public:
    int numberOfGemTypes() const override { return 6; }
    STRUCT_TILE_INDEX getValidMove() override { return {-1, -1}; }
};

}  // namespace

// The cast lets a number that names no kind through to the factory. The answer must be null with
// exactly one log line, which ends in the rejected number.
TEST(GameBoardFactory, MakesNoBoardForUnknownControlTypes) {
    engine::setLogToStderr(false);
    for (const int type : {0, 4}) {
        SCOPED_TRACE(type);
        engine::clearLog();
        EXPECT_EQ(GameBoardFactory::createGameBoardType(static_cast<egGameType>(type)), nullptr);
        EXPECT_EQ(engine::logLines(),
                  std::vector<std::string>{
                      "GameBoardFactory::createGameBoardType: unknown control type " +
                      std::to_string(type)});
    }
}

// A count of 1 outside the autorelease pool means the caller holds the sole reference, so each
// board is released by hand at the end of its pass.
TEST(GameBoardFactory, EachControlTypeHasItsBoardWhichBelongsToTheCaller) {
    HeadlessRig rig;
    const struct {
        egGameType type;
        // Plain function pointers are enough, because the lambdas in the table capture nothing.
        bool (*isKind)(GameBoardFactory*);
        int gemTypes;
    } cases[] = {
        {egSwap, [](GameBoardFactory* b) { return dynamic_cast<GameBoard1*>(b) != nullptr; }, 6},
        {egSlide, [](GameBoardFactory* b) { return dynamic_cast<GameBoard2*>(b) != nullptr; }, 9},
        {egTap, [](GameBoardFactory* b) { return dynamic_cast<GameBoard3*>(b) != nullptr; }, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        GameBoardFactory* board = GameBoardFactory::createGameBoardType(c.type);
        ASSERT_NE(board, nullptr);
        EXPECT_TRUE(c.isKind(board));
        EXPECT_EQ(board->referenceCount(), 1);
        EXPECT_FALSE(engine::AutoreleasePool::shared().contains(board));
        EXPECT_EQ(board->numberOfGemTypes(), c.gemTypes);
        board->release();
    }
}

// Each base body must log two lines in this order, its qualified name and then the error. The init
// body still answers true, so a caller can't tell from the result that it did nothing.
TEST(GameBoardFactory, BaseBodiesLogTheirNameAndAnError) {
    HeadlessRig rig;
    engine::setLogToStderr(false);
    BareBoard* board = engine::create<BareBoard>();
    const std::string error = "ERROR: to be implemented by subclasses";
    const struct {
        const char* name;
        void (*call)(GameBoardFactory*);
    } cases[] = {
        {"initWithGameParams", [](GameBoardFactory* b) { EXPECT_TRUE(b->initWithGameParams({})); }},
        {"touchBegan", [](GameBoardFactory* b) { b->touchBegan({}); }},
        {"touchEnd", [](GameBoardFactory* b) { b->touchEnd({}); }},
        {"touchMoved", [](GameBoardFactory* b) { b->touchMoved({}); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::clearLog();
        c.call(board);
        EXPECT_EQ(engine::logLines(),
                  (std::vector<std::string>{std::string("GameBoardFactory::") + c.name, error}));
    }
}

namespace {

// Holds one model board that the test owns. The rig is a member, so it exists before SetUp makes
// the board and outlives the release in TearDown.
class BoardSaveTest : public testing::Test {
protected:
    void SetUp() override {
        engine::setLogToStderr(false);
        loadGemSheet();
        board = ModelBoard::alloc();
        // Cleared last, so that lines logged while the sheet and the board were set up don't count
        // in tests that expect an empty or exact log.
        engine::clearLog();
    }
    void TearDown() override { board->release(); }

    // The save string of a full board whose every cell differs from its neighbours.
    static std::string fullBoardText() {
        std::string text;
        for (int i = 0; i < 64; ++i) {
            char cell[16];
            // A cell is type, effect, locked and time bonus after a tilde. Cell 9 reads ~3,1,1,0:
            // 9 % 6 is 3, 9 % 4 is 1, 9 divides by 3 but not by 7.
            std::snprintf(cell, sizeof cell, "~%d,%d,%d,%d", i % 6, i % 4, i % 3 == 0, i % 7 == 0);
            text += cell;
        }
        return text;
    }
    void expectSound() const {
        // Comparing with an empty list rather than testing a count makes a failure print the
        // faults themselves.
        EXPECT_EQ(boardInvariantFaults(*board->blocks, *board->tileBatch, 6, false),
                  std::vector<std::string>{});
    }

    HeadlessRig rig;
    ModelBoard* board = nullptr;
};

}  // namespace

TEST_F(BoardSaveTest, FullBoardRoundTripsWithItsDecorations) {
    const std::string text = fullBoardText();
    board->loadBoardFromString(text);
    expectSound();
    for (int i = 0; i < 64; ++i) {
        SCOPED_TRACE(i);
        // Cells run along a row first: cell 10 is column 2 of row 1.
        const TileClass* tile = board->blocks->getBlockAtXY(i % 8, i / 8);
        ASSERT_NE(tile, nullptr);
        EXPECT_EQ(tile->type, i % 6);
        EXPECT_EQ(tile->effect, i % 4);
        EXPECT_EQ(tile->locked, i % 3 == 0);
        EXPECT_EQ(tile->timeBonus, i % 7 == 0);
        EXPECT_EQ(tile->timeBonusSprite != nullptr, i % 7 == 0);
        EXPECT_TRUE(tile->stable);
        EXPECT_EQ(tile->bombParticle != nullptr, tile->effect == TILE_EFFECT_BOMB);
        EXPECT_EQ(tile->superSprites[0] != nullptr, tile->effect == TILE_EFFECT_SUPER);
        EXPECT_EQ(tile->position(), board->positionOfBlock({i % 8, i / 8}));
    }
    // Only bombs put a glow in this layer, and every fourth cell is a bomb: 64 / 4 = 16.
    EXPECT_EQ(board->glowLayer->childrenCount(), 16u);

    engine::clearLog();
    const std::string saved = board->serializeToString();
    // Every value has one digit, so a cell takes 8 characters and 64 cells take 512.
    EXPECT_EQ(saved.size(), 512u);
    EXPECT_EQ(saved, text);
    EXPECT_EQ(engine::logCount("Serialized:~0,0,1,1~1,1,0,0"), 1);
}

TEST_F(BoardSaveTest, EmptySlotsComeBackEmptyWithEveryGemInItsOwnSlot) {
    // Gems cleared from (2, 0) and the whole of row 1, the rest of the board still there.
    std::string text;
    for (int i = 0; i < 64; ++i) {
        const bool empty = i == 2 || (i >= 8 && i < 16);
        char cell[16];
        std::snprintf(cell, sizeof cell, "~%d,1,0,0", i % 5);
        // An empty slot is a lone tilde. It still counts as a cell, which is what keeps the gems
        // after it in their own slots.
        text += empty ? "~" : cell;
    }
    board->loadBoardFromString(text);
    expectSound();
    for (int i = 0; i < 64; ++i) {
        SCOPED_TRACE(i);
        const bool empty = i == 2 || (i >= 8 && i < 16);
        ASSERT_EQ(board->blocks->isNullAtXY(i % 8, i / 8), empty);
        if (!empty) {
            EXPECT_EQ(board->blocks->getBlockAtXY(i % 8, i / 8)->type, i % 5);
        }
    }
    EXPECT_EQ(board->serializeToString(), text);
}

// A gem marked as deleting is saved as an empty cell although no frame has run to take it out of
// the grid. The text loaded has three cells and leaves the rest of the board empty, so the saved
// one is those three, the middle one bare, and 61 more tildes.
TEST_F(BoardSaveTest, GemsBeingClearedSaveAsEmptyCells) {
    board->loadBoardFromString("~1,1,0,0~2,2,0,0~3,1,0,1");
    board->blocks->getBlockAtXY(1, 0)->deleteEffectWithDelay(0.0f);
    EXPECT_EQ(board->serializeToString(), "~1,1,0,0~~3,1,0,1" + std::string(61, '~'));

    board->blocks->getBlockAtXY(0, 0)->deleteEffectWithDelay(0.0f);
    board->blocks->getBlockAtXY(2, 0)->deleteEffectWithDelay(0.0f);
    engine::clearLog();
    EXPECT_EQ(board->serializeToString(), "");  // nothing left to resume
    // With no gem left to save, the text isn't logged either.
    EXPECT_FALSE(engine::logContains("Serialized:"));
}

// A grid without gems gives no text at all, not 64 bare tildes, so an empty text can stand for
// having nothing to resume.
TEST_F(BoardSaveTest, EmptyGridSavesAsEmptyText) {
    EXPECT_EQ(board->serializeToString(), "");
    EXPECT_TRUE(engine::logLines().empty());
}

TEST_F(BoardSaveTest, MalformedCellsUseTheBoardsNumberOfTypes) {
    // Made with 4 gem types beside the fixture's own board, so the valid types are 0 to 3 and this
    // test must release it itself.
    ModelBoard* tapBoard = ModelBoard::alloc(4);
    // Types 4 and 5 have pictures but are no tap-board gems.
    tapBoard->loadBoardFromString("~4,2,1,1~5,1,0,0~3,2,0,0~12,1,0,0");
    EXPECT_EQ(boardInvariantFaults(*tapBoard->blocks, *tapBoard->tileBatch, 4, false),
              std::vector<std::string>{});
    // Columns 0, 1 and 3 hold types 4, 5 and 12, all beyond the limit. Their effect and flags are
    // dropped with the type. Column 2 has type 3, the highest allowed, and keeps its bomb.
    for (int col : {0, 1, 3}) {
        SCOPED_TRACE(col);
        const TileClass* tile = tapBoard->blocks->getBlockAtXY(col, 0);
        EXPECT_EQ(tile->effect, TILE_EFFECT_NONE);
        EXPECT_FALSE(tile->locked || tile->timeBonus);
        EXPECT_EQ(tile->bombParticle, nullptr);
    }
    EXPECT_EQ(tapBoard->blocks->getBlockAtXY(2, 0)->effect, TILE_EFFECT_BOMB);
    tapBoard->release();
}

TEST_F(BoardSaveTest, LoadingOverGemsIsLogged) {
    // Type 0 goes to column 1 of row 0. The text's first cell is empty and its second lands on
    // that gem, so just one clash is logged and the loaded type 1 ends up in the slot.
    board->placeGem(0, 1, 0);
    board->loadBoardFromString("~~1,1,0,0");
    EXPECT_EQ(engine::logCount("block is falseT null, use setNull to clear the slot before Set"),
              1);
    EXPECT_EQ(board->blocks->getBlockAtXY(1, 0)->type, 1);
}

// Repeats the round trip on the real boards, where the limit on types comes from each kind: the
// same digit may be a gem on one board and malformed on another.
TEST(GameBoardFactory, EveryKindSavesItsGemsAndReadsOnlyItsOwnTypes) {
    HeadlessRig rig;
    engine::setLogToStderr(false);
    loadGemSheet();
    for (const egGameType kind : {egSwap, egSlide, egTap}) {
        SCOPED_TRACE(kind);
        GameBoardFactory* board = GameBoardFactory::createGameBoardType(kind);
        ASSERT_TRUE(board->initWithGameParams({}));
        const int types = board->numberOfGemTypes();
        // A full board of every type, effect and flag the kind can hold round-trips.
        std::string text;
        for (int i = 0; i < 64; ++i) {
            char cell[16];
            std::snprintf(cell, sizeof cell, "~%d,%d,%d,%d", i % types, i % 4, i % 3 == 0,
                          i % 7 == 0);
            text += cell;
        }
        board->loadBoardFromString(text);
        EXPECT_EQ(board->serializeToString(), text);
        // Off the board the type is the number of types, which no gem has.
        for (const auto& [col, row] : {std::pair{-1, 0}, {8, 3}, {2, -1}, {5, 8}})
            EXPECT_EQ(board->getTileTypeAtXY(col, row), types);
        // The second half needs a new board, since loading over the 64 gems already there would
        // log a clash for each slot it fills.
        board->release();

        // A type digit at or above the kind's count is a malformed cell: a plain gem of a
        // type the kind has, without its flags.
        board = GameBoardFactory::createGameBoardType(kind);
        ASSERT_TRUE(board->initWithGameParams({}));
        std::string outOfRange;
        // One cell for each digit from the kind's count up to 9. A kind with 6 types gets digits 6
        // to 9 in columns 0 to 3, and one with 9 types gets a single cell.
        for (int type = types; type <= 9; ++type) {
            char cell[32];
            std::snprintf(cell, sizeof cell, "~%d,2,1,1", type);
            outOfRange += cell;
        }
        board->loadBoardFromString(outOfRange);
        for (int col = 0; col <= 9 - types; ++col) {
            SCOPED_TRACE(col);
            const TileClass* tile = board->blocks->getBlockAtXY(col, 0);
            ASSERT_NE(tile, nullptr);
            // Which type replaces the bad one is left open; it only has to be one the kind has.
            EXPECT_LT(tile->type, types);
            EXPECT_EQ(tile->effect, TILE_EFFECT_NONE);
            EXPECT_FALSE(tile->locked || tile->timeBonus);
        }
        board->release();
        // No scene runs here, so the pool is emptied by hand before the next kind starts.
        engine::AutoreleasePool::shared().drain();
    }
}
