// The demo player on resting boards of each control type: it makes a move after a pause of its
// own, through touches in the input queue, and never draws from the game's generator.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "demo/DemoPlayer.h"
#include "engine/core/Director.h"
#include "game/GameScene.h"
#include "game/GameSceneFixture.h"

namespace {

class DemoPlayerTest : public GameSceneFixture, public testing::WithParamInterface<egGameType> {};

const char* const kButtons[] = {"", "gp_btnSwap.png", "gp_btnSlide.png", "gp_btnTap.png"};

TEST_P(DemoPlayerTest, MovesOnARestingBoardWithoutTheGamesGenerator) {
    ASSERT_TRUE(start(EndlessGameScene::scene()));
    choose(kButtons[GetParam()]);
    ASSERT_TRUE(untilPlaying());
    ASSERT_TRUE(untilResting());

    // Only the demo runs, the game not stepped: frames until its first move is all queued.
    engine::InputQueue& queue = engine::Director::shared()->inputQueue();
    queue.clear();
    srandom(99);
    DemoPlayer demo(42, GetParam());
    std::vector<engine::InputEvent> touches;
    for (int frame = 0; frame < 300; ++frame) {
        demo.update(1.0f / 60.0f);
        std::vector<engine::InputEvent> queued;
        queue.takeAll(queued);
        touches.insert(touches.end(), queued.begin(), queued.end());
        if (!touches.empty() && touches.back().phase == engine::TouchPhase::Ended) break;
    }
    const long next = random();
    srandom(99);
    EXPECT_EQ(next, random()) << "the demo drew from the game's generator";
    EXPECT_EQ(demo.movesMade(), 1);
    ASSERT_GE(touches.size(), 2u);
    EXPECT_EQ(touches.front().phase, engine::TouchPhase::Began);
    EXPECT_EQ(touches.back().phase, engine::TouchPhase::Ended);
    for (const engine::InputEvent& touch : touches) {
        EXPECT_EQ(touch.origin, engine::InputOrigin::Demo);
        EXPECT_EQ(touch.id, DemoPlayer::kFingerId);
    }

    // Played for real, its moves score.
    demo.start();
    EXPECT_TRUE(untilState([this] { return game()->score > 0; }, 10.0f));
    demo.stop();
}

INSTANTIATE_TEST_SUITE_P(ControlTypes, DemoPlayerTest, testing::Values(egSwap, egSlide, egTap));

}  // namespace
