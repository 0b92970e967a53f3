// The main menu's demo game: after a minute untouched the game switches onto a scratch profile
// and the demo player plays; the first input brings back the main menu on the player's own
// profile, whose store the demo left exactly as it was (the window's keys aside).
#include <gtest/gtest.h>

#include "engine/core/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/storage/UserDefaults.h"
#include "game/GameScene.h"
#include "persistence/KoStorage.h"
#include "persistence/Player.h"
#include "platform/desktop/DemoSession.h"
#include "shell/MainMenu.h"
#include "support/ScreenTest.h"

namespace {

class DemoSessionTest : public ScreenTest {
protected:
    // Every value of the current store but the window's own.
    static std::vector<std::pair<std::string, std::string>> storeValues() {
        auto entries = engine::UserDefaults::shared().entries();
        std::erase_if(entries, [](const auto& e) { return e.first.rfind("window.", 0) == 0; });
        return entries;
    }
    bool untilMainMenu() {
        for (int frame = 0; frame < 600 && !runningScreen<MainMenu>(); ++frame) rig.step();
        return runningScreen<MainMenu>() != nullptr;
    }
    GameScene* game() const {
        engine::Scene* scene = rig.runningScene();
        return dynamic_cast<GameScene*>(scene ? scene->getChildByTag(kGameLayerTag) : nullptr);
    }
};

TEST_F(DemoSessionTest, AnUntouchedMenuPlaysADemoUntilTheNextInput) {
    // A player with a profile, an achievement, a shop item and a gift time of their own.
    Player* player = Player::sharedPlayer();
    player->isHelpShown = true;
    player->coins = 777;
    player->classicHighestScore = 4242;
    KoStorage::sharedManager()->setBoolForKey(true, "ACItem05Status");
    KoStorage::sharedManager()->setBoolForKey(true, "SHItem11Status");
    KoStorage::sharedManager()->setIntForKey(1766400000, "FBS2002");
    player->savePlayer();
    const auto before = storeValues();
    const std::string players = engine::FileUtils::shared().writableDirectory();

    DemoSession demo(rig.backend(), 11, true);
    demo.attach();
    ASSERT_GT(launchToMainMenu(), 0);
    rig.stepSeconds(MainMenu::kDemoAfterSeconds - 5.0f);
    EXPECT_FALSE(demo.active()) << "not before a minute";
    rig.stepSeconds(6.0f);
    ASSERT_TRUE(demo.active());
    EXPECT_NE(engine::FileUtils::shared().writableDirectory(), players);
    EXPECT_TRUE(engine::Director::shared()->drawHook()) << "the backend still draws the frames";

    // The demo plays its game on its own.
    for (float played = 0.0f; played < 60.0f && !(game() && game()->score > 0); played += 0.5f)
        rig.stepSeconds(0.5f);
    ASSERT_NE(game(), nullptr);
    EXPECT_GT(game()->score, 0);

    rig.backend().pressKey(engine::NavigationKey::Down);  // any input: the player is back
    rig.step();
    EXPECT_FALSE(demo.active());
    EXPECT_EQ(engine::FileUtils::shared().writableDirectory(), players);
    EXPECT_TRUE(untilMainMenu());
    EXPECT_EQ(Player::sharedPlayer()->coins, 777);
    EXPECT_EQ(storeValues(), before);
}

TEST_F(DemoSessionTest, ClosingDuringADemoSavesOnThePlayersProfile) {
    Player::sharedPlayer()->coins = 55;
    Player::sharedPlayer()->savePlayer();
    const auto before = storeValues();
    DemoSession demo(rig.backend(), 12, true);
    demo.attach();
    ASSERT_GT(launchToMainMenu(), 0);
    rig.stepSeconds(MainMenu::kDemoAfterSeconds + 10.0f);
    ASSERT_TRUE(demo.active());
    demo.finish();
    rig.backend().close();  // the quit's background save goes to the player's store
    EXPECT_EQ(storeValues(), before);
}

}  // namespace
