// The swap board's delete pass on real boards: what it reports (tile, group, move, in order,
// with points, chains and delays), where special gems form, how bombs and super gems
// detonate and set each other off, and which gems they lift.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/particles/ParticleBatchNode.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/sound/SoundEngine.h"
#include "support/BoardFixture.h"

namespace {

using Lines = std::vector<std::string>;

// Runs a picture just far enough to catch the first delete pass, with its gems marked and reported
// but still in their slots.
class SwapBoardPass : public BoardFixture {
protected:
    SwapBoardPass() : BoardFixture(egSwap) {}
    // Loads the picture, starts the board and runs the frames that reach the first pass.
    void runFirstPass(const Picture& picture, GAME_PARAMS params = {}) {
        // A fixed seed, set before the board is loaded, makes draws from random() repeat from run
        // to run.
        srandom(5);
        load(picture, params);
        start();
        frames(2);
    }
};

// Slots are 40 points apart and row 7 is the lowest, so column 0 of row 7 is at (20,20). The gems
// of the run follow each other by 0.05. The group line stands at their mean position, (60,20), and
// the move line comes 0.05 after it with the next c figure.
TEST_F(SwapBoardPass, ReportsEachGemThenEachTypeThenTheMove) {
    runFirstPass({"12121212", "34343434", "12121212", "34343434", "12121212", "34343434",
                  "12121212", "00043434"});
    EXPECT_EQ(firstPass(), (Lines{
                               "addTileScore (20,20) t0 c1 d0.00 b0",
                               "addTileScore (60,20) t0 c1 d0.05 b0",
                               "addTileScore (100,20) t0 c1 d0.10 b0",
                               "addGroupScore (60,20) t0 c1 d0.20 n3",
                               "addMoveScore (60,20) c2 d0.25 g3 b0 s0",
                           }));
    // The gems are only flagged at this point and can still be read from their slots.
    for (int col = 0; col < 3; ++col) EXPECT_TRUE(gem(col, 7)->deleting);
    EXPECT_FALSE(gem(3, 7)->deleting);
}

// `col` and `row` are the slot where the special gem forms. That gem stays on the board, so
// `cleared` is one less than the number of gems in the shape.
struct FormCase {
    const char* name;
    BoardFixture::Picture board;
    int col, row;
    TILE_EFFECT effect;
    int cleared;  // gems of the run that leave
};

// The background uses types 1 to 4 and the shapes are drawn in 0 or 5, so whatever is cleared
// belongs to the shape. A gem shared by two runs counts once: in the last case four and three gems
// share the corner, which makes six, and five leave.
const FormCase kFormCases[] = {
    {"horizontal four at columns 2 to 5: bomb at column 3",
     {"12121212", "34343434", "12121212", "34343434", "12000012", "34343434", "12121212",
      "34343434"},
     3,
     4,
     TILE_EFFECT_BOMB,
     3},
    {"vertical four at rows 2 to 5: bomb at row 4",
     {"12121212", "34343434", "12101212", "34303434", "12101212", "34303434", "12121212",
      "34343434"},
     3,
     4,
     TILE_EFFECT_BOMB,
     3},
    {"five in a row: super gem in the middle",
     {"12121212", "34343434", "12121212", "55555434", "12121212", "34343434", "12121212",
      "34343434"},
     2,
     3,
     TILE_EFFECT_SUPER,
     4},
    {"L: super gem at the corner",
     {"12121212", "34343434", "12121212", "34343434", "12121212", "04343434", "02121212",
      "00043434"},
     0,
     7,
     TILE_EFFECT_SUPER,
     4},
    {"vertical four ending in a horizontal run: super gem at its end",
     {"12121212", "34343434", "12121212", "34343434", "52121212", "54343434", "52121212",
      "55543434"},
     0,
     7,
     TILE_EFFECT_SUPER,
     5},
};

TEST_F(SwapBoardPass, FormsSpecialGemsWhereTheRulesSay) {
    for (const auto& c : kFormCases) {
        SCOPED_TRACE(c.name);
        runFirstPass(c.board);
        TileClass* formed = gem(c.col, c.row);
        ASSERT_NE(formed, nullptr);
        EXPECT_EQ(formed->effect, c.effect);
        EXPECT_FALSE(formed->deleting);
        // The mark that chose this gem must be wiped once it has taken its effect.
        EXPECT_EQ(formed->matchMark, 0);
        int deleting = 0;
        // Each slot is read without a null check, which holds because the boards are full and no
        // gem has left its slot yet.
        for (int col = 0; col < 8; ++col)
            for (int row = 0; row < 8; ++row) deleting += gem(col, row)->deleting;
        EXPECT_EQ(deleting, c.cleared);
        // The forming gem is scored like a cleared one.
        EXPECT_EQ(recorder.count("addTileScore"), c.cleared + 1);
        unload();
        // The recorder keeps its reports across boards. Without this the second case would count
        // the four tile lines of the first as well, and find 8 instead of 4.
        recorder.reports.clear();
    }
}

// The super gem in the bottom left corner takes its column and its row, 8 + 8 - 1 = 15 gems. The
// first neighbours follow at 0.10 and each step outward adds 0.05, so the seventh comes at 0.40;
// at each distance the column's gem is reported before the row's. The other two gems of the run
// lie in that row and are scored once, with the sweep's delays. Group lines go by rising type, and
// their n figures add up to the move's g15.
TEST_F(SwapBoardPass, CornerSuperGemClearsItsRowAndColumnOutward) {
    runFirstPass({"12121212", "34343434", "12121212", "34343434", "12121212", "34343434",
                  "12121212", "A0043434"});
    EXPECT_EQ(
        firstPass(),
        (Lines{
            "addTileScore (20,20) t0 c1 d0.00 b0",     "shake 10",
            "addTileScore (20,60) t1 c1 d0.10 b0",     "addTileScore (60,20) t0 c1 d0.10 b0",
            "addTileScore (20,100) t3 c1 d0.15 b0",    "addTileScore (100,20) t0 c1 d0.15 b0",
            "addTileScore (20,140) t1 c1 d0.20 b0",    "addTileScore (140,20) t4 c1 d0.20 b0",
            "addTileScore (20,180) t3 c1 d0.25 b0",    "addTileScore (180,20) t3 c1 d0.25 b0",
            "addTileScore (20,220) t1 c1 d0.30 b0",    "addTileScore (220,20) t4 c1 d0.30 b0",
            "addTileScore (20,260) t3 c1 d0.35 b0",    "addTileScore (260,20) t3 c1 d0.35 b0",
            "addTileScore (20,300) t1 c1 d0.40 b0",    "addTileScore (300,20) t4 c1 d0.40 b0",
            "addGroupScore (60,20) t0 c1 d0.05 n3",    "addGroupScore (20,180) t1 c2 d0.10 n4",
            "addGroupScore (100,116) t3 c3 d0.15 n5",  "addGroupScore (220,20) t4 c4 d0.20 n3",
            "addMoveScore (94,94) c5 d0.25 g15 b0 s1",
        }));
    // Every gem above the cleared row jumps before it falls.
    for (int col = 1; col < 8; ++col) {
        SCOPED_TRACE(col);
        // Column 0 is left out of this loop because the blast clears all of it.
        EXPECT_FALSE(gem(col, 0)->stable);
        EXPECT_FALSE(gem(col, 0)->deleting);
    }
}

// The bomb in column 0 has five neighbours on the board, reported clockwise from the one above at
// 0.05 to 0.25 with no gaps for the three missing ones. The gem at (2, 3) belongs to the run but
// not to the blast, so it follows afterwards with d0.00. The move stands at the mean of all seven
// gems: their x values add up to 340, and 340 / 7 is cut to 48.
TEST_F(SwapBoardPass, EdgeBombSkipsPositionsOffTheBoardWithoutDelay) {
    runFirstPass({"12121212", "34343434", "12121212", "a0043434", "12121212", "34343434",
                  "12121212", "34343434"});
    EXPECT_EQ(firstPass(), (Lines{
                               "addTileScore (20,180) t0 c1 d0.00 b0",
                               "shake 8",
                               "addTileScore (20,220) t1 c1 d0.05 b0",
                               "addTileScore (60,220) t2 c1 d0.10 b0",
                               "addTileScore (60,180) t0 c1 d0.15 b0",
                               "addTileScore (60,140) t2 c1 d0.20 b0",
                               "addTileScore (20,140) t1 c1 d0.25 b0",
                               "addTileScore (100,180) t0 c1 d0.00 b0",
                               "addGroupScore (60,180) t0 c1 d0.10 n3",
                               "addGroupScore (20,180) t1 c2 d0.15 n2",
                               "addGroupScore (60,180) t2 c3 d0.20 n2",
                               "addMoveScore (48,180) c4 d0.25 g7 b1 s0",
                           }));
    // The bomb lifts the two rows above its blast in its three columns (two on the edge).
    for (int col = 0; col < 2; ++col)
        for (int row = 0; row < 2; ++row) EXPECT_FALSE(gem(col, row)->stable);
    // Column 2 loses only its run gem and lies outside the blast, so the gems above are not
    // lifted.
    EXPECT_TRUE(gem(2, 1)->stable);
}

// The bomb ends the run at (3, 3) and the super gem sits diagonally below it at (4, 4), inside the
// blast and in no run of its own.
TEST_F(SwapBoardPass, BombReachingASuperGemDetonatesItWithTheDelayItReachedIt) {
    runFirstPass({"12121212", "34343434", "12121212", "300a3434", "1212B212", "34343434",
                  "12121212", "34343434"});
    const Lines pass = firstPass();
    ASSERT_FALSE(pass.empty());
    // The run and the blast cover 10 gems and the super gem's row and column 15; 5 are in both, so
    // 20 are counted.
    EXPECT_EQ(pass.back(), "addMoveScore (154,162) c5 d0.35 g20 b1 s1");
    EXPECT_NE(std::find(pass.begin(), pass.end(), "addTileScore (180,140) t1 c1 d0.35 b0"),
              pass.end());
    EXPECT_EQ(recorder.count("shake"), 2);
    // The three gems of the run are scored first, the bomb last among them, and its shake comes
    // right after.
    EXPECT_EQ(pass[3], "shake 8");
}

// A big bomb clears the usual 3 x 3 block and the slot two away on each of the four sides, 9 + 4 =
// 13. The run's far gem, (5, 3), is one of those four, so it adds nothing to g13.
TEST_F(SwapBoardPass, BigBombsClearThirteenCellsAndLiftTheirRise) {
    GAME_PARAMS params;
    params.bigBombs = true;
    runFirstPass({"12121212", "34343434", "12121212", "343a0034", "12121212", "34343434",
                  "12121212", "34343434"},
                 params);
    EXPECT_EQ(firstPass().back(), "addMoveScore (140,180) c6 d0.30 g13 b1 s0");
    const std::vector<std::pair<int, int>> cleared = {{3, 3}, {2, 3}, {2, 2}, {3, 2}, {4, 2},
                                                      {4, 3}, {4, 4}, {3, 4}, {2, 4}, {1, 3},
                                                      {3, 1}, {5, 3}, {3, 5}};
    // These are all the gems above the blast in its five columns. The blast reaches row 1 in
    // column 3, row 2 in columns 2 and 4, and row 3 in columns 1 and 5, which leaves 1, 2 and 3
    // gems above it.
    const std::vector<std::pair<int, int>> lifted = {{3, 0}, {2, 0}, {2, 1}, {4, 0}, {4, 1}, {1, 0},
                                                     {1, 1}, {1, 2}, {5, 0}, {5, 1}, {5, 2}};
    for (auto [col, row] : cleared) {
        SCOPED_TRACE(testing::Message() << "cleared " << col << "," << row);
        EXPECT_TRUE(gem(col, row)->deleting);
    }
    for (auto [col, row] : lifted) {
        SCOPED_TRACE(testing::Message() << "lifted " << col << "," << row);
        EXPECT_FALSE(gem(col, row)->stable);
        EXPECT_FALSE(gem(col, row)->deleting);
    }
    // The first two stand beside the blast's columns and the third right below it; none of them
    // may be lifted.
    EXPECT_TRUE(gem(0, 2)->stable);
    EXPECT_TRUE(gem(6, 2)->stable);
    EXPECT_TRUE(gem(3, 6)->stable);
}

}  // namespace

namespace {

class SwapBoardEffects : public BoardFixture {
protected:
    SwapBoardEffects() : BoardFixture(egSwap) {}
    // The sprites the board shows by itself (flashes and beams), not its batches.
    int effectSprites() const {
        // Only direct children are looked at, so explosions, shatter bursts and glows, which live
        // in batches of their own, do not count.
        int sprites = 0;
        for (engine::Node* child : board->children())
            sprites += dynamic_cast<engine::Sprite*>(child) != nullptr;
        return sprites;
    }
};

TEST_F(SwapBoardEffects, DetonationsFlashSoundAndLeave) {
    // The sound engine is shared by the whole process, so sounds recorded by earlier tests have to
    // go before the counts below mean anything.
    engine::SoundEngine::shared()->clearRecord();
    srandom(5);
    load({"12121212", "34343434", "12121212", "a0043434", "12121212", "34343434", "12121212",
          "A0043434"});
    start();
    frames(2);
    // One explosion at the bomb, a super flash (two beams and a burst) at the super gem.
    ASSERT_EQ(board->explosionBatch->childrenCount(), 1u);
    EXPECT_EQ(board->explosionBatch->children()[0]->position(), engine::Point(20, 180));
    EXPECT_EQ(effectSprites(), 3);
    EXPECT_EQ(engine::SoundEngine::shared()->recordCount("tileBomb1.mp3"), 1);
    EXPECT_EQ(engine::SoundEngine::shared()->recordCount("tileBomb2.mp3"), 1);
    // The cleared gems burst in their own colours once they vanish.
    frames(4);
    // Without at least one burst the loop below would check nothing and still pass.
    ASSERT_GT(board->shatterBatch->childrenCount(), 0u);
    for (engine::Node* child : board->shatterBatch->children()) {
        auto* burst = static_cast<engine::ParticleSystem*>(child);
        // The test does not know which gem a burst came from, so one matching type is enough. The
        // colours are compared exactly, each 0 to 255 part divided by 255, with an opaque start
        // and an end alpha of 128 / 255.
        bool matchesAType = false;
        for (int type = 0; type < 6; ++type) {
            const engine::Color3B c = TileClass::colorOfType(type);
            const engine::Color4F start = burst->startColor();
            matchesAType |= start.r == c.r / 255.0f && start.g == c.g / 255.0f &&
                            start.b == c.b / 255.0f && start.a == 1.0f &&
                            burst->endColor().a == 128.0f / 255.0f;
        }
        EXPECT_TRUE(matchesAType);
    }
    // By now the flash and beams must have removed themselves, and gems must have landed with
    // their sound.
    seconds(1.2f);
    EXPECT_EQ(effectSprites(), 0);
    EXPECT_GT(engine::SoundEngine::shared()->recordCount("tileDrop.mp3"), 0);
}

TEST_F(SwapBoardEffects, FormingASpecialGemFlashesAndABombGlowFollowsItsGem) {
    // A run of four under a bomb: the bomb falls a row with its glow; a bomb forms at (1, 5).
    srandom(5);
    load({"12121212", "34343434", "b2121212", "34343434", "12121212", "00003434", "12121212",
          "34343434"});
    start();
    frames(2);
    EXPECT_EQ(effectSprites(), 1);  // the forming flash
    EXPECT_EQ(gem(1, 5)->effect, TILE_EFFECT_BOMB);
    // The pointer is kept from before the fall, so the check on (0, 3) proves that the same gem
    // moved there and was not replaced.
    TileClass* falling = gem(0, 2);
    ASSERT_NE(falling->bombParticle, nullptr);
    seconds(1.5f);
    // Clearing (0, 5) leaves one gap in column 0, so the bomb drops from row 2 to row 3.
    EXPECT_EQ(gem(0, 3), falling);
    EXPECT_EQ(falling->bombParticle->position(), falling->position());
    // One glow belongs to the bomb that fell and one to the bomb that formed.
    EXPECT_EQ(board->bombGlowBatch->childrenCount(), 2u);
    EXPECT_EQ(effectSprites(), 0);
}

}  // namespace
