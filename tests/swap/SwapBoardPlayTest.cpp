// The swap board in play: drags and their thresholds, refused swaps, swap back, falls and
// fills with their timing, cascades and the chain counter, emptying and refilling, coming to
// rest (hint or noMove) with or without a landing, and the faults the board must not have.
#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "common/KoMath.h"
#include "engine/core/Log.h"
#include "persistence/Player.h"
#include "support/BoardBot.h"
#include "support/BoardFixture.h"
#include "swap/GB1_States.h"

namespace {

using Lines = std::vector<std::string>;

// The quiet board with exactly one valid move: (2, 7) with (3, 7), which makes 5 5 5.
BoardFixture::Picture oneMoveBoard() {
    auto picture = quietBoard();
    picture[7] = "55353434";
    return picture;
}

class SwapBoardPlay : public BoardFixture {
protected:
    SwapBoardPlay() : BoardFixture(egSwap) {}
};

struct DragCase {
    float dx, dy;
    int col, row;  // where the dragged gem goes; (3, 3): no move
};

const DragCase kDrags[] = {
    {14, 0, 4, 3},    {-14, 0, 2, 3}, {0, 14, 3, 2},   {0, -14, 3, 4},    {13, 13, 3, 3},
    {-13, -13, 3, 3}, {14, 14, 4, 3}, {-14, 14, 2, 3}, {0, 13.34f, 3, 2}, {5, -20, 3, 4},
};

TEST_F(SwapBoardPlay, ADragOfAThirdOfACellMovesTheGemOneSlot) {
    for (const auto& c : kDrags) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
        load(quietBoard());
        TileClass* dragged = gem(3, 3);
        drag(3, 3, c.dx, c.dy);
        EXPECT_EQ(gem(c.col, c.row), dragged);
        EXPECT_EQ(dragged->stable, c.col == 3 && c.row == 3);
        unload();
    }
}

TEST_F(SwapBoardPlay, ATouchMakesAtMostOneMove) {
    load(quietBoard());
    TileClass* dragged = gem(3, 3);
    const engine::Point from = board->positionOfBlock(STRUCT_TILE_INDEX{3, 3});
    board->touchBegan(from);
    board->touchBegan(engine::Point(0, 0));  // a second touch while one is active is ignored
    board->touchMoved(engine::Point(from.x + 20, from.y));
    board->touchMoved(engine::Point(from.x + 60, from.y));
    board->touchEnd(engine::Point(from.x + 60, from.y));
    EXPECT_EQ(gem(4, 3), dragged);
    EXPECT_TRUE(gem(5, 3)->stable);
}

struct RefusalCase {
    const char* name;
    float x, y;  // touch start in board points
    float dx, dy;
    const char* line;
};

const RefusalCase kRefusals[] = {
    {"empty slot", 220, 100, 20, 0, "tileBeginMoved: currentTile == NULL, Returned"},
    {"bottom edge of the board", 100, 0, 20, 0, "tileBeginMoved: currentTile == NULL, Returned"},
    {"left off the board", 20, 180, -20, 0, "Invalid movement"},
    {"right off the board", 300, 180, 20, 0, "Invalid movement"},
    {"up off the board", 140, 300, 0, 20, "Invalid movement"},
    {"down off the board", 140, 20, 0, -20, "Invalid movement"},
    {"onto an empty slot", 220, 140, 0, -20, "tileBeginMoved: targetTile == NULL, Returned"},
    {"a gem already moving", 60, 220, 20, 0, "currentTile is moving or to be deleted"},
    {"onto a gem already moving", 20, 220, 20, 0, "targetTile is moving or to be deleted"},
};

TEST_F(SwapBoardPlay, RefusedSwapsAreLoggedAndChangeNothing) {
    auto picture = quietBoard();
    picture[5][5] = '.';
    load(picture);
    // A swap in progress between (1, 2) and (2, 2) for the last two cases.
    drag(1, 2, 20, 0);
    const std::string before = board->serializeToString();
    for (const auto& c : kRefusals) {
        SCOPED_TRACE(c.name);
        engine::clearLog();
        board->touchBegan(engine::Point(c.x, c.y));
        board->touchMoved(engine::Point(c.x + c.dx, c.y + c.dy));
        board->touchEnd(engine::Point(c.x + c.dx, c.y + c.dy));
        EXPECT_EQ(engine::logCount(c.line), 1);
        EXPECT_EQ(board->serializeToString(), before);
    }
}

TEST_F(SwapBoardPlay, ASwapThatMakesNoRunSwapsBack) {
    load(quietBoard());
    start();
    frames(3);
    EXPECT_EQ(lines(), (Lines{"noMove"}));  // a loaded board with no move says so
    TileClass* left = gem(0, 0);
    TileClass* right = gem(1, 0);
    drag(0, 0, 20, 0);
    frames(6);
    EXPECT_EQ(gem(1, 0), left);  // on its way
    frames(7);                   // past 0.2 s: on its way back
    EXPECT_EQ(gem(0, 0), left);
    EXPECT_FALSE(left->stable);
    frames(12);
    EXPECT_TRUE(left->stable);
    EXPECT_TRUE(right->stable);
    EXPECT_EQ(left->position(), board->positionOfBlock(STRUCT_TILE_INDEX{0, 0}));
    EXPECT_EQ(right->position(), board->positionOfBlock(STRUCT_TILE_INDEX{1, 0}));
    EXPECT_EQ(lines(), (Lines{"noMove", "noMove"}));
}

TEST_F(SwapBoardPlay, ASwapWhereOnlyOneGemMakesARunStands) {
    load(oneMoveBoard());
    start();
    frames(3);
    TileClass* partner = gem(2, 7);
    drag(3, 7, -20, 0);
    frames(14);
    EXPECT_EQ(gem(3, 7), partner);
    EXPECT_TRUE(partner->stable);
    EXPECT_EQ(firstPass(),
              (Lines{"addTileScore (20,20) t5 c1 d0.00 b0", "addTileScore (60,20) t5 c1 d0.05 b0",
                     "addTileScore (100,20) t5 c1 d0.10 b0", "addGroupScore (60,20) t5 c1 d0.20 n3",
                     "addMoveScore (60,20) c2 d0.25 g3 b0 s0"}));
}

TEST_F(SwapBoardPlay, ARunWithAFallingGemWaitsForItsLandingAndNewGemsWaitForTheFall) {
    auto picture = quietBoard();
    picture[6][2] = '0';
    picture[7] = "00.43434";
    srandom(3);
    load(picture);
    start();
    TileClass* falling = gem(2, 6);
    TileClass* fresh = nullptr;
    for (int frame = 1; frame <= 31; ++frame) {
        frames(1);
        SCOPED_TRACE(frame);
        if (!fresh) fresh = gem(2, 0);
        if (frame * (1.0f / 60) < 0.1f) {
            EXPECT_FALSE(falling->stable);
        }
        // The run is reported in the pass after the landing, not before.
        if (recorder.reports.empty()) {
            EXPECT_FALSE(falling->deleting);
        } else if (recorder.reports.size() <= 3) {
            EXPECT_TRUE(falling->deleting);
        }
        // The column's new gem waits 0.4 s for the fall below it, then 0.05 s, then falls.
        if (frame <= 26) {
            EXPECT_FLOAT_EQ(fresh->position().y, 340.0f);
        }
    }
    EXPECT_LT(fresh->position().y, 340.0f);
    ASSERT_FALSE(lines().empty());
    EXPECT_EQ(lines()[2], "addTileScore (100,20) t0 c1 d0.10 b0");
}

TEST_F(SwapBoardPlay, GemsFallBottomRowFirstEachStarting0Point03SecondsAfterTheLast) {
    // Columns 0 to 2 lack their bottom gem: each gem above falls one cell, in 0.12 s.
    auto picture = quietBoard();
    picture[7] = "...43434";
    srandom(7);
    load(picture);
    std::vector<TileClass*> order;  // the order the drop pass starts them in
    for (int row = 6; row >= 4; --row)
        for (int col = 0; col < 3; ++col) order.push_back(gem(col, row));
    start();
    std::vector<float> landed(order.size(), -1.0f);
    std::vector<bool> hopped(order.size(), false);
    for (int frame = 1; frame <= 30; ++frame) {
        frames(1);
        for (std::size_t k = 0; k < order.size(); ++k)
            if (landed[k] < 0.0f && order[k]->stable) {
                landed[k] = frame / 60.0f;
                hopped[k] = order[k]->container->numberOfRunningActions() > 0;
            }
    }
    for (std::size_t k = 0; k < order.size(); ++k) {
        SCOPED_TRACE(k);
        // The pass runs in the first frame; a landing is seen in the first frame after it.
        const float due = 1.0f / 60 + 0.03f * k + 0.12f;
        EXPECT_GE(landed[k], due - 1e-4f);
        EXPECT_LT(landed[k], due + 1.0f / 60);
        EXPECT_TRUE(hopped[k]);  // onto the gem below, or the bottom of the board
    }
}

TEST_F(SwapBoardPlay, FillingAnEmptyBoardTakesOneColumnEveryTwentiethOfASecond) {
    load(std::vector<std::string>(8, "........"));
    start();
    int full = 0;
    int framesToFill = 0;
    while (full < 8 && framesToFill < 60) {
        frames(1);
        ++framesToFill;
        full = 0;
        for (int col = 0; col < 8; ++col) full += gem(col, 0) != nullptr;
    }
    // The first column at once, then seven more 0.05 s apart.
    EXPECT_NEAR(framesToFill / 60.0f, 7 * 0.05f, 1.5f / 60);
}

struct ChainCase {
    bool chainBoost;
    int secondChain;
};

TEST_F(SwapBoardPlay, ACascadeRaisesTheChainGroupByGroup) {
    for (const ChainCase c : {ChainCase{false, 2}, ChainCase{true, 3}}) {
        SCOPED_TRACE(c.chainBoost);
        GAME_PARAMS params;
        params.chainBoost = c.chainBoost;
        auto picture = quietBoard();
        picture[6] = "12521212";
        picture[7] = "00055434";
        srandom(9);
        load(picture, params);
        start();
        seconds(1.5f);
        std::vector<int> groupChains;
        for (const auto& line : lines())
            if (line.rfind("addGroupScore", 0) == 0)
                groupChains.push_back(std::stoi(line.substr(line.find(" c") + 2)));
        ASSERT_GE(groupChains.size(), 2u);
        EXPECT_EQ(groupChains[0], 1);
        EXPECT_EQ(groupChains[1], c.secondChain);
        EXPECT_EQ(lines()[4].substr(0, 25),
                  "addMoveScore (60,20) c" + std::to_string(c.secondChain) + " d");
        unload();
        recorder.reports.clear();
    }
}

TEST_F(SwapBoardPlay, EndGameEmptiesTheBoardAndStartGameFillsItAgain) {
    srandom(4);
    load(oneMoveBoard());
    start();
    seconds(1.0f);
    ASSERT_TRUE(inHintState());
    board->endGame();
    seconds(5.0f);
    EXPECT_EQ(board->currentState, GB1_sDeleteAllTiles::shared());
    for (int col = 0; col < 8; ++col)
        for (int row = 0; row < 8; ++row) EXPECT_EQ(gem(col, row), nullptr);
    EXPECT_EQ(board->tileBatch->childrenCount(), 0u);
    board->startGame();
    ASSERT_TRUE(runUntilRest(30.0f));
    EXPECT_EQ(gridFault(true), "");
}

TEST_F(SwapBoardPlay, EndGameWhileNewGemsWaitAboveTheBoardLetsStartGameRefillIt) {
    srandom(3);
    load(std::vector<std::string>(8, "........"));
    start();
    frames(2);  // new gems wait above the board to fall in
    board->endGame();
    seconds(5.0f);
    for (int col = 0; col < 8; ++col)
        for (int row = 0; row < 8; ++row) EXPECT_EQ(gem(col, row), nullptr);
    EXPECT_EQ(board->tileBatch->childrenCount(), 0u);
    board->startGame();
    ASSERT_TRUE(runUntilRest(30.0f));
    EXPECT_EQ(gridFault(true), "");
}

TEST_F(SwapBoardPlay, EndGameInTheMiddleOfASwapEndsTheSwapWithTheBoard) {
    // "No Moves" may be shown while the player's last swap is still under way.
    srandom(4);
    load(oneMoveBoard());
    start();
    seconds(1.0f);
    drag(0, 0, 20, 0);
    frames(3);
    board->endGame();
    seconds(5.0f);
    EXPECT_EQ(board->currentState, GB1_sDeleteAllTiles::shared());
    EXPECT_EQ(board->tileBatch->childrenCount(), 0u);
    board->startGame();
    ASSERT_TRUE(runUntilRest(30.0f));
    EXPECT_EQ(gridFault(true), "");
}

TEST_F(SwapBoardPlay, NoMoveAtTheEndOfASwapBackCanEmptyTheBoardAtOnce) {
    // The scene answers noMove by emptying the board there and then, here from inside the
    // swap back's end.
    struct EmptyingDelegate : RecordingBoardDelegate {
        GameBoardFactory* board = nullptr;
        void noMove() override {
            RecordingBoardDelegate::noMove();
            board->endGame();
        }
    } scene;
    load(quietBoard());
    start();
    frames(3);
    ASSERT_EQ(lines(), (Lines{"noMove"}));  // no move yet: the state stays the check
    board->delegate = &scene;
    scene.board = board;
    drag(0, 0, 20, 0);
    seconds(0.5f);
    EXPECT_EQ(scene.count("noMove"), 1);
    EXPECT_EQ(board->currentState, GB1_sDeleteAllTiles::shared());
    seconds(5.0f);
    EXPECT_EQ(board->tileBatch->childrenCount(), 0u);
    board->delegate = &recorder;
    board->startGame();
    ASSERT_TRUE(runUntilRest(30.0f));
    EXPECT_EQ(gridFault(true), "");
}

TEST_F(SwapBoardPlay, ABoardLoadedFullComesToRestWithoutALanding) {
    // One valid move: the hint state, with the first hint sign after 8 s on that move.
    load(oneMoveBoard());
    start();
    seconds(7.9f);
    EXPECT_TRUE(inHintState());
    EXPECT_TRUE(hintSigns().empty());
    seconds(0.2f);
    const auto signs = hintSigns();
    ASSERT_EQ(signs.size(), 1u);
    EXPECT_EQ(signs[0]->position(), board->positionOfBlock(STRUCT_TILE_INDEX{2, 7}));
    EXPECT_TRUE(lines().empty());
    seconds(3.7f);  // three pulses, then the sign removes itself
    EXPECT_TRUE(hintSigns().empty());
    unload();

    // No valid move: noMove, once.
    load(quietBoard());
    start();
    seconds(3.0f);
    EXPECT_EQ(lines(), (Lines{"noMove"}));
}

TEST_F(SwapBoardPlay, EveryHintSignPulsesAsTheFirstDid) {
    struct Look {
        float scale, opacity, rotation;
    };
    // Steps until a sign shows, then records how it looks each frame until it has gone.
    auto nextShowing = [&] {
        std::vector<Look> looks;
        for (int frame = 0; frame < 9 * 60 && hintSigns().empty(); ++frame) frames(1);
        while (!hintSigns().empty() && looks.size() < 5 * 60) {
            const engine::Node* sign = hintSigns()[0];
            EXPECT_EQ(sign->position(), board->positionOfBlock(STRUCT_TILE_INDEX{2, 7}));
            looks.push_back({sign->scaleX(), float(sign->opacity()), sign->rotation()});
            frames(1);
        }
        return looks;
    };
    load(oneMoveBoard());
    start();
    const std::vector<Look> first = nextShowing();
    // Shown with no step yet, then three pulses of 72 frames, the last frame its leave.
    ASSERT_EQ(first.size(), 216u);
    EXPECT_EQ(first[0].scale, 0.0f);
    EXPECT_NEAR(first[1].scale, 0.2f + 0.5f / 60, 1e-4);
    EXPECT_EQ(first[60].opacity, 0.0f);
    EXPECT_EQ(first[73].opacity, first[1].opacity);
    EXPECT_NEAR(first.back().rotation, 3 * 170.0f, 1e-2);
    for (int showing = 2; showing <= 3; ++showing) {
        SCOPED_TRACE(showing);
        const std::vector<Look> again = nextShowing();
        ASSERT_EQ(again.size(), first.size());
        for (std::size_t i = 0; i < first.size(); ++i) {
            EXPECT_FLOAT_EQ(again[i].scale, first[i].scale) << i;
            EXPECT_EQ(again[i].opacity, first[i].opacity) << i;
            EXPECT_FLOAT_EQ(again[i].rotation, first[i].rotation) << i;
        }
    }

    // A hint asked for while the sign still pulses moves it there and starts it again.
    board->showHintAt(STRUCT_TILE_INDEX{2, 7});
    frames(30);
    board->showHintAt(STRUCT_TILE_INDEX{3, 7});
    ASSERT_EQ(hintSigns().size(), 1u);
    EXPECT_EQ(hintSigns()[0]->position(), board->positionOfBlock(STRUCT_TILE_INDEX{3, 7}));
    frames(1);
    EXPECT_FLOAT_EQ(hintSigns()[0]->rotation(), first[1].rotation);
}

TEST_F(SwapBoardPlay, HintSignsFollowTheProfileAndShineWavesRunEitherWay) {
    for (const bool hintsOn : {true, false}) {
        SCOPED_TRACE(hintsOn);
        Player::sharedPlayer()->isHintOn = hintsOn;
        load(oneMoveBoard());
        start();
        bool shone = false;
        for (int frame = 0; frame < 8.1f * 60; ++frame) {
            frames(1);
            for (int col = 0; col < 8; ++col)
                for (int row = 0; row < 8; ++row)
                    shone |= gem(col, row)->highlightSprite->numberOfRunningActions() > 0;
        }
        EXPECT_TRUE(shone);  // a wave every 3 to 5 s
        EXPECT_EQ(hintSigns().size(), hintsOn ? 1u : 0u);
        unload();
    }
}

struct ShineWave {
    const char* name;
    float (*delay)(int col, int row);  // when the gem at (col, row) starts to shine
};

const ShineWave kShineWaves[] = {
    {"diagonals from the top left", [](int col, int row) { return 0.1f * (col + row); }},
    {"diagonals from the bottom right", [](int col, int row) { return 0.1f * (14 - col - row); }},
    {"columns from the left", [](int col, int) { return 0.12f * col; }},
    {"rows from the bottom", [](int, int row) { return 0.12f * (7 - row); }},
};

TEST_F(SwapBoardPlay, ShineWavesSweepTheBoardInTheirDrawnPattern) {
    load(oneMoveBoard());  // not started: nothing but the wave moves
    std::vector<bool> seen(std::size(kShineWaves), false);
    for (unsigned seed = 1; seed < 40; ++seed) {
        srandom(seed);
        const int pattern = KoMath::RandomIntStartAtendAt(0, 3);
        if (seen[pattern]) continue;
        seen[pattern] = true;
        SCOPED_TRACE(kShineWaves[pattern].name);
        srandom(seed);
        board->shineTiles();
        float lit[8][8] = {};  // when each highlight first shows
        for (int frame = 1; frame <= 100; ++frame) {
            frames(1);
            for (int col = 0; col < 8; ++col)
                for (int row = 0; row < 8; ++row)
                    if (lit[col][row] == 0.0f && gem(col, row)->highlightSprite->opacity() > 0)
                        lit[col][row] = frame / 60.0f;
        }
        for (int col = 0; col < 8; ++col)
            for (int row = 0; row < 8; ++row) {
                SCOPED_TRACE(testing::Message() << col << "," << row);
                const float due = kShineWaves[pattern].delay(col, row);
                EXPECT_GT(lit[col][row], due - 1e-4f);
                EXPECT_LE(lit[col][row], due + 1.0f / 60 + 1e-4f);
            }
    }
    EXPECT_EQ(std::count(seen.begin(), seen.end(), true), 4);
}

TEST_F(SwapBoardPlay, StartSpecialsStopWhenNoNormalGemIsLeft) {
    GAME_PARAMS params;
    params.specialGemsAtStart = true;
    struct Case {
        const char* name;
        BoardFixture::Picture board;
        int bombs, supers;
    };
    const Case cases[] = {
        {"all normal", oneMoveBoard(), 2, 2},
        {"two normal gems left",
         {"12bcbcbc", "dededede", "bcbcbcbc", "dededede", "bcbcbcbc", "dededede", "bcbcbcbc",
          "dededede"},
         64,
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        srandom(2);
        load(c.board, params);
        start();
        seconds(0.5f);
        int bombs = 0, supers = 0;
        for (int col = 0; col < 8; ++col)
            for (int row = 0; row < 8; ++row) {
                bombs += gem(col, row)->effect == TILE_EFFECT_BOMB;
                supers += gem(col, row)->effect == TILE_EFFECT_SUPER;
            }
        EXPECT_EQ(bombs, c.bombs);
        EXPECT_EQ(supers, c.supers);
        EXPECT_FALSE(board->specialGemsAtStart);
        unload();
    }
}

TEST_F(SwapBoardPlay, AGemAlreadyLeavingIsNotScoredAgainByALaterPass) {
    // Pass 1: the super gem at (0, 0) clears row 0 (slowly, outward). Pass 2, made by a swap
    // while row 0 still waits to leave: the bomb at (6, 1) reaches (5, 0), (6, 0) and (7, 0).
    auto picture = quietBoard();
    picture[0][0] = 'A';
    picture[1] = "043435f4";
    picture[2] = "02121215";
    srandom(6);
    load(picture);
    start();
    frames(2);
    const Lines first = firstPass();
    ASSERT_EQ(first.back(), "addMoveScore (94,225) c5 d0.35 g15 b0 s1");
    drag(7, 2, 0, 20);
    ASSERT_FALSE(gem(7, 1)->stable);
    seconds(0.25f);
    const Lines all = lines();
    const Lines second(all.begin() + first.size(), all.end());
    int tiles = 0;
    for (const auto& line : second) {
        if (line.rfind("addTileScore", 0) != 0) continue;
        ++tiles;
        EXPECT_EQ(line.find(",300)"), std::string::npos) << line;
    }
    EXPECT_EQ(tiles, 6);
    ASSERT_FALSE(second.empty());
    EXPECT_EQ(second.back().substr(second.back().find(" g")), " g6 b1 s0");
}

TEST_F(SwapBoardPlay, AGemClearedInTheMiddleOfASwapNeitherHangsTheBoardNorComesBack) {
    // The bomb at (3, 4) clears (4, 5) while a swap of (4, 5) and (5, 5) is under way.
    struct Case {
        const char* name;
        int col;
        float dx;
    };
    for (const Case c : {Case{"partner cleared", 4, 20}, Case{"mover cleared", 5, -20}}) {
        SCOPED_TRACE(c.name);
        auto picture = quietBoard();
        picture[4] = "100a1212";
        srandom(8);
        load(picture);
        start();
        frames(1);  // the check has marked the run; the pass runs next frame
        // Either way the gem from (5, 5) ends up in the blast, the one from (4, 5) outside.
        engine::RefPtr<TileClass> cleared(gem(5, 5));
        engine::RefPtr<TileClass> kept(gem(4, 5));
        drag(c.col, 5, c.dx, 0);
        ASSERT_FALSE(kept->stable);
        frames(1);
        EXPECT_TRUE(cleared->deleting);
        seconds(0.25f);  // the swap has ended
        EXPECT_FALSE(cleared->stable);
        EXPECT_TRUE(kept->stable);
        EXPECT_TRUE(runUntilRest(20.0f));
        EXPECT_EQ(gridFault(true), "");
        unload();
    }
}

}  // namespace

namespace {

TEST_F(SwapBoardPlay, ABoardWithoutADelegatePlaysOnSilently) {
    // A bomb, a super gem and runs, with nobody to report to.
    srandom(12);
    load({"12121212", "34343434", "12121212", "a0043434", "12121212", "34343434", "12121212",
          "A0043434"});
    board->delegate = nullptr;
    start();
    ASSERT_TRUE(runUntilRest(30.0f) || board->boardIsStable());
    EXPECT_EQ(gridFault(true), "");
    EXPECT_TRUE(recorder.reports.empty());
}

}  // namespace
