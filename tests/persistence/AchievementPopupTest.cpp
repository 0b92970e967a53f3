/*
 * Awards three achievements at one level end in a headless 320 by 480 scene and follows their
 * pop-ups from creation to removal. The fixture fixes the clock at a known second, points file
 * lookup at the real resources and drops the shared tracker and configuration loader, so both are
 * built afresh. The test then advances the rig in steps and compares visibility and position with
 * start delays of 0, 7 and 14 seconds.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Layer.h"
#include "engine/files/FileUtils.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/Sprite.h"
#include "persistence/Achievement.h"
#include "persistence/ConfigurationsLoader.h"
#include "persistence/GameClock.h"
#include "persistence/StoreTest.h"
#include "support/HeadlessRig.h"

namespace {

// Pop-ups are recognised by z-order alone, so children of the layer at another z-order are
// skipped. A finished pop-up drops out of the result once the layer no longer holds it.
std::vector<engine::Node*> popups(engine::Node* layer) {
    std::vector<engine::Node*> found;
    for (engine::Node* child : layer->children()) {
        if (child->zOrder() == Achievement::kPopupZOrder) found.push_back(child);
    }
    return found;
}

}  // namespace

class AchievementPopupTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        engine::FileUtils::shared().setResourceDirectory(LUMORA_RESOURCE_DIR);
        GameClock::set(1766448000);
        Achievement::purgeSharedManager();
        ConfigurationsLoader::purgeSharedConfigurationsLoader();
    }
    void TearDown() override {
        Achievement::purgeSharedManager();
        ConfigurationsLoader::purgeSharedConfigurationsLoader();
        GameClock::useSystemTime();
        StoreTest::TearDown();
    }
};

TEST_F(AchievementPopupTest, PopupsEarnedTogetherSlideInSevenSecondsApart) {
    HeadlessRig rig(320, 480);
    engine::Layer* layer = rig.runLayer<engine::Layer>();
    Achievement::sharedManager()->levelEndWithLayer(layer, 1, 3, 20);  // awards 3, 6 and 9

    std::vector<engine::Node*> shown = popups(layer);
    ASSERT_EQ(shown.size(), 3u);
    const float h = shown[0]->contentSize().height;
    ASSERT_GT(h, 0.0f);
    for (engine::Node* popup : shown) {
        EXPECT_FALSE(popup->isVisible());
        EXPECT_FLOAT_EQ(popup->scaleX(), 0.5f);
        // At scale 0.5 a pop-up is h / 2 tall, so a centre h / 4 above 480 puts its lower edge on
        // the top of the screen, just out of sight.
        EXPECT_FLOAT_EQ(popup->position().y, 480 + h * 0.25f);
        ASSERT_EQ(popup->childrenCount(), 2u);
    }
    auto* icon = dynamic_cast<engine::Sprite*>(shown[1]->children()[0]);
    auto* label = dynamic_cast<engine::LabelBMFont*>(shown[1]->children()[1]);
    ASSERT_TRUE(icon && label);
    EXPECT_GT(icon->contentSize().width, 0.0f);  // "ac_icon06.png" was found
    EXPECT_EQ(label->string(), "Race level 10 with Tap");
    EXPECT_LE(label->scaleX(), 0.7f);
    EXPECT_LE(label->contentSize().width * label->scaleX(), 430.5f);

    rig.step();
    EXPECT_TRUE(shown[0]->isVisible());  // no delay for the first
    EXPECT_FALSE(shown[1]->isVisible());
    rig.stepSeconds(1.6f);
    EXPECT_NEAR(shown[0]->position().y, 480 - h * 0.25f - 5, 0.01f);  // top 5 points inside
    rig.stepSeconds(5.5f);  // 7.1 s: the first is gone, the second slides in
    EXPECT_EQ(popups(layer).size(), 2u);
    EXPECT_TRUE(shown[1]->isVisible());
    EXPECT_FALSE(shown[2]->isVisible());
    rig.stepSeconds(7.0f);  // 14.1 s
    EXPECT_TRUE(shown[2]->isVisible());
    rig.stepSeconds(6.0f);  // 20.1 s: every pop-up has left
    EXPECT_TRUE(popups(layer).empty());
}
