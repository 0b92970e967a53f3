// The loading screen on a launched game: its label and bar, the eight load steps moving the
// bar on in eighths (at least 0.01 s apart), and the main menu in its place at the ninth.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/sound/SoundEngine.h"
#include "shell/Loading.h"
#include "shell/MainMenu.h"
#include "support/ScreenTest.h"

namespace {

using LoadingTest = ScreenTest;

TEST_F(LoadingTest, ShowsTheLabelOverAnEmptyBarInItsFrame) {
    ASSERT_TRUE(rig.launch(app));
    Loading* loading = runningScreen<Loading>();
    ASSERT_NE(loading, nullptr);
    auto* label = HeadlessRig::findChild<engine::LabelBMFont>(loading);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->string(), "Loading...");
    EXPECT_EQ(label->position(), engine::Point(160, 260));
    EXPECT_EQ(label->zOrder(), 2);
    EXPECT_EQ(label->color(), (engine::Color3B{255, 80, 77}));

    ASSERT_NE(loading->loadingBar, nullptr);
    EXPECT_TRUE(showsPicture(loading->loadingBar, "mm_loadingBar.png"));
    EXPECT_EQ(loading->loadingBar->anchorPoint(), engine::Point(0, 0.5f));
    EXPECT_EQ(loading->loadingBar->position(), engine::Point(40, 200));
    EXPECT_FLOAT_EQ(loading->loadingBar->scaleY(), 0.5f);
    // The frame comes after the bar, so it is drawn over it.
    const auto& children = loading->children();
    auto bar = std::find(children.begin(), children.end(), loading->loadingBar);
    ASSERT_NE(bar + 1, children.end());
    EXPECT_TRUE(showsPicture(dynamic_cast<engine::Sprite*>(*(bar + 1)), "mm_loadingFrame.png"));
}

TEST_F(LoadingTest, BarFillsInEighthsThenTheMainMenuReplacesIt) {
    engine::SoundEngine::shared()->clearRecord();
    ASSERT_TRUE(rig.launch(app));
    // Sampled once a frame: two steps in one frame would show as a missing eighth.
    std::vector<float> barScales;
    for (int frame = 0; frame < 120 && !runningScreen<MainMenu>(); ++frame) {
        Loading* loading = runningScreen<Loading>();
        ASSERT_NE(loading, nullptr);
        const float scale = loading->loadingBar->scaleX();
        if (barScales.empty() || scale != barScales.back()) barScales.push_back(scale);
        rig.step();
    }
    ASSERT_NE(runningScreen<MainMenu>(), nullptr);
    const std::vector<float> expected = {0.0f,    0.0625f, 0.125f,  0.1875f, 0.25f,
                                         0.3125f, 0.375f,  0.4375f, 0.5f};
    EXPECT_EQ(barScales, expected);

    // What the steps loaded.
    EXPECT_NE(engine::SpriteFrameCache::shared().spriteFrameByName("gp_gem01.png"), nullptr);
    for (const char* effect : {"Select.mp3", "tileDrop.mp3", "tileBomb1.mp3", "tileBomb2.mp3",
                               "Coin.mp3", "clockTick.mp3", "tileClear01.mp3", "tileClear08.mp3"}) {
        EXPECT_EQ(engine::SoundEngine::shared()->recordCount(std::string("preload ") + effect), 1)
            << effect;
    }
    EXPECT_FALSE(engine::logContains("pls update kTotalResources"));
    EXPECT_EQ(resourceFaults(), std::vector<std::string>());
}

TEST_F(LoadingTest, AStepCountPastTheTotalIsLoggedAndTheBarStaysFull) {
    ASSERT_TRUE(rig.launch(app));
    Loading* loading = runningScreen<Loading>();
    ASSERT_NE(loading, nullptr);
    loading->loadStep = Loading::kTotalResources + 1;
    loading->updateProgressBar();
    EXPECT_EQ(engine::logCount("Loading Scene: total resources loaded should be 9, pls update "
                               "kTotalResources"),
              1);
    EXPECT_FLOAT_EQ(loading->loadingBar->scaleX(), 0.5f);
}

}  // namespace
