// The main menu's decorations: with effects on, four glowing particle clouds with their own
// overrides of "yellowCloud.plist" and fifteen cloud sprites flying in from random places; with
// power saving on, neither. Only the gems shake in both.
#include <gtest/gtest.h>

#include <vector>

#include "engine/particles/ParticleSettings.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "persistence/Player.h"
#include "shell/MainMenu.h"
#include "support/ScreenTest.h"

namespace {

// Each test relaunches the game with a chosen power-saving setting and then inspects the menu that
// comes up. The setting travels through the saved player, so openMenu has to run before any child
// is looked up. The helpers sort the menu's direct children by type and then by picture, and the
// tests check the resulting nodes at once or again after stepping the rig's clock.
class MainMenuTest : public ScreenTest {
protected:
    // Saves the flag before the singletons are dropped, so that the launch finds it in the store.
    // Returns null when the launch does not reach the menu, hence the null check in each test.
    MainMenu* openMenu(bool powerSaving) {
        Player::sharedPlayer()->isPowerSaving = powerSaving;
        Player::sharedPlayer()->savePlayer();
        forgetSingletons();
        if (launchToMainMenu() < 0) return nullptr;
        return runningScreen<MainMenu>();
    }
    // Matches by dynamic type, so subclasses of T count too. Grandchildren are not searched, and
    // the result keeps the order of the menu's child list.
    template <class T>
    static std::vector<T*> childrenOf(MainMenu* menu) {
        std::vector<T*> found;
        for (engine::Node* child : menu->children()) {
            if (auto* node = dynamic_cast<T*>(child)) found.push_back(node);
        }
        return found;
    }
    static std::vector<engine::Sprite*> clouds(MainMenu* menu) {
        std::vector<engine::Sprite*> found;
        for (engine::Sprite* sprite : childrenOf<engine::Sprite>(menu)) {
            if (showsPicture(sprite, "mm_blueCloud.png") ||
                showsPicture(sprite, "mm_whiteCloud.png")) {
                found.push_back(sprite);
            }
        }
        return found;
    }
};

TEST_F(MainMenuTest, PowerSavingLeavesOutParticlesAndClouds) {
    MainMenu* menu = openMenu(true);
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(childrenOf<engine::ParticleSystem>(menu).empty());
    EXPECT_TRUE(clouds(menu).empty());
    // The gems still shake.
    bool gemsShake = false;
    for (engine::Sprite* sprite : childrenOf<engine::Sprite>(menu)) {
        if (showsPicture(sprite, "mm_gems.png")) gemsShake = sprite->numberOfRunningActions() > 0;
    }
    EXPECT_TRUE(gemsShake);
}

TEST_F(MainMenuTest, EffectsShowFourGlowsAndFifteenFlyingClouds) {
    MainMenu* menu = openMenu(false);
    ASSERT_NE(menu, nullptr);
    const std::vector<engine::ParticleSystem*> glows = childrenOf<engine::ParticleSystem>(menu);
    ASSERT_EQ(glows.size(), 4u);
    // The first glow keeps the file's own life and end size, so these are read from the same file
    // instead of being repeated as numbers.
    const engine::ParticleSettings file =
        engine::ParticleSystem::create("yellowCloud.plist")->settings();
    struct Glow {
        engine::Point position;
        float rotation, tangential, life, endSize;
    };
    // Rows are matched to glows by index and must follow the order of the menu's child list.
    const Glow expected[] = {
        {{40, 285}, -70, -200, file.life, file.endSize},
        {{280, 265}, 60, 150, 0.5f, 70},
        {{235, 125}, 120, -150, 0.4f, 50},
        {{220, 370}, 20, -150, 0.8f, 170},
    };
    for (size_t i = 0; i < glows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(glows[i]->zOrder(), 4);
        EXPECT_EQ(glows[i]->position(), expected[i].position);
        EXPECT_FLOAT_EQ(glows[i]->rotation(), expected[i].rotation);
        EXPECT_FLOAT_EQ(glows[i]->settings().tangentialAcceleration, expected[i].tangential);
        EXPECT_FLOAT_EQ(glows[i]->settings().life, expected[i].life);
        EXPECT_FLOAT_EQ(glows[i]->settings().endSize, expected[i].endSize);
    }

    const std::vector<engine::Sprite*> flying = clouds(menu);
    ASSERT_EQ(flying.size(), 15u);
    int blue = 0;
    for (engine::Sprite* cloud : flying) {
        const bool isBlue = showsPicture(cloud, "mm_blueCloud.png");
        // Adds 1 for each blue cloud. Three blue out of fifteen leaves twelve white ones, which
        // lie one z-order lower.
        blue += isBlue;
        EXPECT_EQ(cloud->zOrder(), isBlue ? 3 : 2);
        EXPECT_EQ(cloud->numberOfRunningActions(), 1);
    }
    EXPECT_EQ(blue, 3);

    // Each cloud starts hidden, large and somewhere in the band, then flies to the centre,
    // shrinking to its own size, and starts over.
    for (engine::Sprite* cloud : flying) {
        // These ranges hold for the start of a flight, so they are checked before the clock is
        // stepped further.
        EXPECT_GE(cloud->scale(), 3.0f);
        EXPECT_LE(cloud->scale(), 5.0f);
        EXPECT_GE(cloud->position().x, -300.0f);
        EXPECT_LE(cloud->position().x, 620.0f);
        EXPECT_GE(cloud->position().y, -100.0f);
        EXPECT_LE(cloud->position().y, 200.0f);
    }
    rig.stepSeconds(1.0f);
    int shown = 0;
    for (engine::Sprite* cloud : flying) shown += cloud->isVisible();
    EXPECT_GT(shown, 0);
    EXPECT_LT(shown, 15);   // waits are drawn from 0 to 2 s
    // Together with the first second this makes 3.3 s, so a cloud that waited the full 2 s has
    // still had 1.3 s to fly.
    rig.stepSeconds(2.3f);  // every first flight has ended and the next begun
    for (engine::Sprite* cloud : flying) {
        EXPECT_EQ(cloud->numberOfRunningActions(), 1);
        // A hidden cloud is waiting for its next flight and must be large again. A visible one may
        // be partly shrunk, so its scale is not checked.
        if (!cloud->isVisible()) {
            EXPECT_GE(cloud->scale(), 3.0f);
        }
    }
}

}  // namespace
