/*
 * Follows a single gem through its life: the nodes it is built from, its decorations, its small
 * animations, and the ways it is cleared and removed. The gem's actions run only while its board
 * is in a running scene, so the fixture sets one up and the tests step simulated time, then look
 * at positions, opacities and child counts. The model board records what gems ask of it, such as
 * bursts, removals and requests to drop tiles. Many checks fall just before and just after a
 * moment of change, which pins the timing down.
 */
#include <gtest/gtest.h>

#include "board/TileClass.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/SpriteBatchNode.h"
#include "engine/render/SpriteFrameCache.h"
#include "support/BoardTestSupport.h"
#include "support/HeadlessRig.h"

namespace {

// A model board in a running scene, so the gems' actions run as the frames are stepped.
class TileClassTest : public testing::Test {
protected:
    void SetUp() override {
        engine::setLogToStderr(false);
        loadGemSheet();
        board = ModelBoard::alloc();
        scene = engine::Scene::create();
        scene->addChild(board);
        rig.runScene(scene);
    }
    // The scene lets go of the board first, and the release then gives up the test's own
    // reference. A test that takes the board out of the scene has to put it back before it ends.
    void TearDown() override {
        board->removeFromParent(true);
        board->release();
    }

    TileClass* gem(int type = 2, int col = 3, int row = 4) {
        return board->placeGem(type, col, row);
    }
    // Compares addresses and never reads through the pointer, so it can be asked about a gem that
    // has already been freed.
    bool inBatch(const TileClass* tile) const {
        for (engine::Node* child : board->tileBatch->children())
            if (child == tile) return true;
        return false;
    }

    HeadlessRig rig{640, 960};
    engine::Scene* scene = nullptr;
    ModelBoard* board = nullptr;
};

}  // namespace

// The gem node holds a container, and the container holds the picture and the highlight.
// Animations can then move or turn the container while the gem node keeps its place on the board.
TEST_F(TileClassTest, BuildsItsNodeTree) {
    TileClass* tile = gem(4);
    EXPECT_EQ(tile->type, 4);
    EXPECT_EQ(tile->effect, TILE_EFFECT_NORMAL);
    EXPECT_EQ(tile->matchMark, MARK_NONE);
    EXPECT_FALSE(tile->deleting || tile->timeBonus || tile->locked);
    EXPECT_EQ(tile->contentSize(), engine::Size(40, 40));
    EXPECT_EQ(tile->anchorPoint(), engine::Point(0.5f, 0.5f));
    EXPECT_FLOAT_EQ(tile->halfSize, 20.0f);

    ASSERT_EQ(tile->container->parent(), tile);
    EXPECT_EQ(tile->container->zOrder(), 1);
    // The middle of the 40 x 40 gem, and the rest position that hops and lifts return to.
    EXPECT_EQ(tile->container->position(), engine::Point(20, 20));
    EXPECT_EQ(tile->gemSprite->parent(), tile->container);
    EXPECT_EQ(tile->gemSprite->zOrder(), 3);
    ASSERT_NE(tile->gemSprite->spriteFrame(), nullptr);
    // The picture is scaled by its width to fill the 40 unit cell, whatever size it has in the
    // sheet.
    EXPECT_FLOAT_EQ(tile->gemScale, 40.0f / tile->gemSprite->contentSize().width);
    EXPECT_FLOAT_EQ(tile->gemSprite->scale(), tile->gemScale);
    ASSERT_NE(tile->highlightSprite, nullptr);
    EXPECT_EQ(tile->highlightSprite->parent(), tile->container);
    EXPECT_EQ(tile->highlightSprite->zOrder(), 4);
    EXPECT_EQ(tile->highlightSprite->opacity(), 0);
    // Picture names count from 1 and types from 0, so type 4 shows picture 05.
    EXPECT_EQ(tile->gemSprite->spriteFrame(),
              engine::SpriteFrameCache::shared().spriteFrameByName("gp_gem05.png"));
}

// Types outside the table, here 11 and -1, answer white instead of reading past its ends.
TEST_F(TileClassTest, ColourTable) {
    const struct {
        int type;
        engine::Color3B color;
    } cases[] = {{0, {230, 230, 230}}, {3, {230, 64, 46}},  {5, {46, 230, 204}},
                 {8, {230, 46, 157}},  {10, {230, 99, 46}}, {11, {255, 255, 255}},
                 {-1, {255, 255, 255}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(TileClass::colorOfType(c.type), c.color);
    }
}

// A gem has at most one kind of decoration at a time. The glow lives in the board's glow layer and
// the rings on the gem itself, so child counts in both places show that the old one is gone and
// that repeating an effect adds nothing.
TEST_F(TileClassTest, EffectChangesSwapTheDecoration) {
    TileClass* tile = gem(3);
    tile->changeEffect(TILE_EFFECT_BOMB, 0.0f);
    ASSERT_NE(tile->bombParticle, nullptr);
    EXPECT_EQ(tile->bombParticle->parent(), board->glowLayer);
    tile->changeEffect(TILE_EFFECT_BOMB, 0.0f);  // the same effect: no second glow
    EXPECT_EQ(board->glowLayer->childrenCount(), 1u);

    tile->changeEffect(TILE_EFFECT_SUPER, 0.0f);  // the glow goes before the rings come
    EXPECT_EQ(tile->bombParticle, nullptr);
    EXPECT_EQ(board->glowLayer->childrenCount(), 0u);
    const uint8_t opacities[2] = {80, 140};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        engine::Sprite* ring = tile->superSprites[i];
        ASSERT_NE(ring, nullptr);
        EXPECT_EQ(ring->parent(), tile);
        EXPECT_EQ(ring->zOrder(), 6);
        EXPECT_EQ(ring->opacity(), opacities[i]);
        EXPECT_EQ(ring->color(), TileClass::colorOfType(3));
        EXPECT_EQ(ring->anchorPoint(), engine::Point(0.46f, 0.41f));
        EXPECT_EQ(ring->position(), engine::Point(20, 20));
        EXPECT_FLOAT_EQ(ring->scale(), tile->gemScale);
    }
    tile->changeEffect(TILE_EFFECT_SUPER, 0.0f);
    EXPECT_EQ(tile->childrenCount(), 3u);  // container and one pair of rings

    rig.stepSeconds(
        0.7f);  // the rings turn: the first by 90 per 1.4 s, the second by -90 per 0.9 s
    // After 0.7 s the first ring has turned 90 x 0.7 / 1.4 = 45 degrees and the second -90 x 0.7 /
    // 0.9 = -70. The tolerance allows for stepping in whole frames.
    EXPECT_NEAR(tile->superSprites[0]->rotation(), 45.0f, 1.5f);
    EXPECT_NEAR(tile->superSprites[1]->rotation(), -70.0f, 1.5f);

    tile->changeEffect(TILE_EFFECT_BOMB, 0.0f);  // the rings go, the glow comes back
    EXPECT_EQ(tile->superSprites[0], nullptr);
    EXPECT_EQ(tile->superSprites[1], nullptr);
    EXPECT_EQ(tile->childrenCount(), 1u);
    EXPECT_EQ(board->glowLayer->childrenCount(), 1u);

    // An effect from a saved board that no rule knows: kept, and no decoration.
    tile->changeEffect(static_cast<TILE_EFFECT>(5), 0.0f);
    EXPECT_EQ(tile->effect, 5);
    EXPECT_EQ(tile->bombParticle, nullptr);
    EXPECT_EQ(board->glowLayer->childrenCount(), 0u);
}

// Setting the bonus twice must leave one badge: the container then has three children, the
// picture, the highlight and the badge. Taking it away also clears the pointer, so no stale sprite
// can be reached through it.
TEST_F(TileClassTest, TimeBonusBadgeComesOnceAndGoes) {
    TileClass* tile = gem();
    tile->setTimeBonus(true);
    tile->setTimeBonus(true);
    ASSERT_NE(tile->timeBonusSprite, nullptr);
    EXPECT_EQ(tile->timeBonusSprite->parent(), tile->container);
    EXPECT_EQ(tile->timeBonusSprite->zOrder(), 5);
    EXPECT_EQ(tile->timeBonusSprite->position(), engine::Point(30, 10));
    EXPECT_FLOAT_EQ(tile->timeBonusSprite->scale(), 0.6f);
    EXPECT_EQ(tile->timeBonusSprite->anchorPoint(), engine::Point(0.5f, 0.5f));
    EXPECT_EQ(tile->container->childrenCount(), 3u);
    rig.stepSeconds(0.5f);
    EXPECT_NEAR(tile->timeBonusSprite->rotation(), -45.0f, 1.5f);
    tile->setTimeBonus(false);
    EXPECT_EQ(tile->timeBonusSprite, nullptr);
    EXPECT_EQ(tile->container->childrenCount(), 2u);
    EXPECT_FALSE(tile->timeBonus);
}

// A gem that isn't stable ignores the request, and no action is started. On a resting gem the
// wobble swings to -8 degrees at 0.15 s and to 8 at 0.45 s.
TEST_F(TileClassTest, VisualEffectsOnlyOnRestingGems) {
    TileClass* tile = gem();
    tile->stable = false;
    tile->changeVisualEffect(TILE_VISUAL_WOBBLE, 0.0f);
    EXPECT_EQ(tile->container->numberOfRunningActions(), 0);

    tile->stable = true;
    tile->changeVisualEffect(TILE_VISUAL_WOBBLE, 0.0f);
    rig.stepSeconds(0.15f);
    EXPECT_NEAR(tile->container->rotation(), -8.0f, 0.5f);
    rig.stepSeconds(0.3f);
    EXPECT_NEAR(tile->container->rotation(), 8.0f, 0.5f);
    tile->changeVisualEffect(TILE_VISUAL_NONE, 0.0f);
    // Stopping in mid-swing must also set the angle back to exactly 0, or the gem would rest
    // tilted.
    EXPECT_EQ(tile->container->rotation(), 0.0f);
    EXPECT_EQ(tile->container->numberOfRunningActions(), 0);

    tile->changeVisualEffect(TILE_VISUAL_SHINE, 0.5f);
    rig.stepSeconds(0.5f);
    EXPECT_EQ(tile->highlightSprite->opacity(), 0);
    rig.stepSeconds(0.25f);  // faded in, holding
    EXPECT_EQ(tile->highlightSprite->opacity(), 255);
    rig.stepSeconds(0.3f);
    EXPECT_EQ(tile->highlightSprite->opacity(), 0);
    EXPECT_EQ(tile->highlightSprite->numberOfRunningActions(), 0);
}

TEST_F(TileClassTest, EachShineWaitsItsOwnDelay) {
    TileClass* tile = gem();
    tile->stable = true;
    // A later wave may come while the last still shines: it starts again with its own delay.
    for (const float delay : {0.5f, 0.1f, 0.3f}) {
        SCOPED_TRACE(delay);
        tile->changeVisualEffect(TILE_VISUAL_SHINE, delay);
        // Starting a new shine puts out the last one at once, before the new delay has passed.
        EXPECT_EQ(tile->highlightSprite->opacity(), 0);
        rig.stepSeconds(delay + 0.1f);  // half way into the fade in, give or take a frame
        // The fade in takes 0.2 s, so 0.1 s after the delay the opacity is about half of 255. One
        // frame at 60 a second changes it by about 21, which the tolerance of 22 covers.
        EXPECT_NEAR(tile->highlightSprite->opacity(), 128, 22);
    }
    rig.stepSeconds(0.4f);
    EXPECT_EQ(tile->highlightSprite->opacity(), 0);
    EXPECT_EQ(tile->highlightSprite->numberOfRunningActions(), 0);
}

TEST_F(TileClassTest, LandingHopOnlyForNormalGems) {
    const TILE_EFFECT effects[] = {TILE_EFFECT_NORMAL, TILE_EFFECT_NONE, TILE_EFFECT_BOMB,
                                   TILE_EFFECT_SUPER, static_cast<TILE_EFFECT>(5)};
    for (TILE_EFFECT effect : effects) {
        SCOPED_TRACE(effect);
        // The effect's number serves as the column, which gives every gem of the loop a slot of
        // its own.
        TileClass* tile = gem(1, static_cast<int>(effect), 0);
        tile->changeEffect(effect, 0.0f);
        tile->smallBounceUp();
        const bool hops = effect == TILE_EFFECT_NORMAL;
        rig.stepSeconds(0.05f);
        // The hop lifts the container by 2 units in 0.05 s and brings it back in the next 0.05 s.
        // Other gems, even one with an unknown effect, stay at 20.
        EXPECT_NEAR(tile->container->position().y, hops ? 22.0f : 20.0f, 0.3f);
        rig.stepSeconds(0.05f);
        EXPECT_NEAR(tile->container->position().y, 20.0f, 0.01f);
    }
}

// A gem marked for deletion ignores the lift and stays stable. Any other waits its delay, rises 20
// units in 0.4 s and sinks back in 0.4 s.
TEST_F(TileClassTest, LiftEndsAtRestAndAsksTheBoardToDrop) {
    TileClass* marked = gem(1, 0, 0);
    marked->matchMark = MARK_DELETE;
    marked->bigBounceUpDelay(0.0f);
    EXPECT_TRUE(marked->stable);

    TileClass* tile = gem(1, 0, 1);
    tile->matchMark = MARK_UNVISITED;
    tile->bigBounceUpDelay(0.1f);
    EXPECT_FALSE(tile->stable);
    rig.stepSeconds(0.1f + 0.2f);  // half way up, eased out: 20 sin(45) above the middle
    EXPECT_NEAR(tile->container->position().y, 20.0f + 14.14f, 1.5f);
    rig.stepSeconds(0.2f - 0.02f);
    EXPECT_EQ(board->dropTilesCalls, 0);
    EXPECT_GT(tile->container->position().y, 38.0f);
    // Passes the top at 0.1 + 0.4 = 0.5 s. The gem counts as stable and the board is asked to drop
    // tiles there, while the container still has its way down to go.
    rig.stepSeconds(0.04f);
    EXPECT_TRUE(tile->stable);
    EXPECT_EQ(board->dropTilesCalls, 1);
    rig.stepSeconds(0.2f - 0.02f);  // half way down, at an even pace
    EXPECT_NEAR(tile->container->position().y, 30.0f, 1.5f);
    rig.stepSeconds(0.2f);
    EXPECT_NEAR(tile->container->position().y, 20.0f, 0.01f);
}

// The lift would reach its top 0.4 s after it began and mark the gem stable again. The clearing
// starts at 0.2 s and must stop that; a lift left running would also add a second request to drop
// tiles.
TEST_F(TileClassTest, ClearingALiftingGemCancelsItsLift) {
    TileClass* tile = gem(1, 0, 1);
    tile->bigBounceUpDelay(0.0f);
    rig.stepSeconds(0.2f);
    tile->deleteEffectWithDelay(0.1f);
    rig.stepSeconds(0.5f);  // past the top of the lift: the cleared gem stays unsettled
    EXPECT_FALSE(tile->stable);
    EXPECT_EQ(board->removedTiles, std::vector<TileClass*>{tile});
    EXPECT_EQ(board->dropTilesCalls, 1);  // from leaving the grid only
}

// Clearing goes in three steps: after the delay the gem vanishes with a burst, 0.2 s later it
// leaves the grid, and about 3 s after that its node leaves the batch.
TEST_F(TileClassTest, ClearingVanishesLeavesTheGridAndFreesTheGem) {
    TileClass* tile = gem(5, 2, 6);
    tile->changeEffect(TILE_EFFECT_BOMB, 0.0f);
    tile->deleteEffectWithDelay(0.1f);
    EXPECT_TRUE(tile->deleting);
    EXPECT_FALSE(tile->stable);

    rig.stepSeconds(0.1f);  // vanishes, and its glow with it, not 3 s later
    EXPECT_FALSE(tile->container->isVisible());
    EXPECT_EQ(tile->bombParticle, nullptr);
    EXPECT_EQ(board->glowLayer->childrenCount(), 0u);
    ASSERT_EQ(board->bursts.size(), 1u);
    EXPECT_EQ(board->bursts[0].first, 5);
    // Column 2 gives x = 2 x 40 + 20 = 100. Rows count from the top, so row 6 of 8 has one row
    // beneath it and y = 40 + 20 = 60.
    EXPECT_EQ(board->bursts[0].second, engine::Point(100, 60));
    // The unseen gem still holds its slot, which keeps the gems above from falling too early.
    EXPECT_TRUE(board->blocks->isNotNullAtXY(2, 6));

    rig.stepSeconds(0.2f);  // leaves the grid, which lets the gems above fall
    EXPECT_TRUE(board->blocks->isNullAtXY(2, 6));
    EXPECT_EQ(board->removedTiles, std::vector<TileClass*>{tile});
    EXPECT_EQ(board->dropTilesCalls, 1);
    EXPECT_TRUE(inBatch(tile));

    rig.stepSeconds(3.0f);
    EXPECT_FALSE(inBatch(tile));
}

// The rings hang on the gem beside the container, so hiding the container would leave them in
// view. They have to be removed on their own, and only the container remains.
TEST_F(TileClassTest, SuperGemLosesItsRingsWhenItVanishes) {
    TileClass* tile = gem(0);
    tile->changeEffect(TILE_EFFECT_SUPER, 0.0f);
    tile->deleteEffectWithDelay(0.0f);
    rig.step();
    EXPECT_EQ(tile->superSprites[0], nullptr);
    EXPECT_EQ(tile->superSprites[1], nullptr);
    EXPECT_EQ(tile->childrenCount(), 1u);
}

TEST_F(TileClassTest, FallingOffTheBoardAndDelayedRemoval) {
    TileClass* falling = gem(1, 0, 7);
    falling->changeEffect(TILE_EFFECT_BOMB, 0.0f);
    falling->deleteDropDelay(0.2f);
    EXPECT_FALSE(falling->stable);
    // Stops 0.05 s short of the end of the fall, which lasts 1.08 s after the delay. By then the
    // gem is over 300 units below its start at y 20 but still in the batch.
    rig.stepSeconds(0.2f + 1.08f - 0.05f);
    EXPECT_LT(falling->position().y, 20.0f - 300.0f);
    EXPECT_TRUE(inBatch(falling));
    rig.stepSeconds(0.1f);
    EXPECT_FALSE(inBatch(falling));
    EXPECT_EQ(board->removedTiles, std::vector<TileClass*>{falling});
    EXPECT_EQ(board->glowLayer->childrenCount(), 0u);

    TileClass* copy = gem(1, 1, 7);
    copy->deleteAfter2Secs();
    EXPECT_TRUE(copy->deleting);
    // Looks at 1.95 s and again at 2.05 s, so the removal must fall between the two.
    rig.stepSeconds(1.95f);
    EXPECT_TRUE(inBatch(copy));
    rig.stepSeconds(0.1f);
    EXPECT_FALSE(inBatch(copy));
}

// The glow belongs to the board's layer and not to the gem's own nodes, so the gem must take it
// away itself when it leaves the scene.
TEST_F(TileClassTest, LeavingTheSceneRemovesTheGlow) {
    TileClass* tile = gem();
    tile->changeEffect(TILE_EFFECT_BOMB, 0.0f);
    ASSERT_EQ(board->glowLayer->childrenCount(), 1u);
    board->removeFromParent(true);  // the test still holds the board
    EXPECT_EQ(tile->bombParticle, nullptr);
    EXPECT_EQ(board->glowLayer->childrenCount(), 0u);
    // Puts the board back, because TearDown takes it out of its parent again.
    scene->addChild(board);
}
