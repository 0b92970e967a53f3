// The walk through the screens, as a player does it: from a launch, buttons touched where they
// are drawn and the back key, checking after each step which screen runs and what it shows.
// Every walk runs in a 640 x 960 window and in a letterboxed 1080 x 1920 one; the longest also
// with both tables taken out of the resource pack.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/controls/MenuItemImage.h"
#include "engine/controls/Switch.h"
#include "engine/core/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/sound/SoundEngine.h"
#include "engine/storage/UserDefaults.h"
#include "game/ChooseGameType.h"
#include "game/ClassicGameScene.h"
#include "game/EndlessGameScene.h"
#include "game/GameContinueDialog.h"
#include "game/GameMenuDialog.h"
#include "game/GameSettingsDialog.h"
#include "persistence/KoStorage.h"
#include "persistence/Player.h"
#include "persistence/ShopItemStatus.h"
#include "screens/AchievementScene.h"
#include "screens/ShopScene.h"
#include "shell/Instructions.h"
#include "shell/MainMenu.h"
#include "support/ScreenTest.h"
#include "support/TempDir.h"

namespace {

struct Window {
    int widthPx, heightPx;
};

class WalkTest : public ScreenTest,
                 public testing::WithParamInterface<std::tuple<Window, int, bool>> {
public:
    WalkTest() : ScreenTest(std::get<0>(GetParam()).widthPx, std::get<0>(GetParam()).heightPx) {}
    using ScreenTest::rig;  // the steps' checks step it too

    /// Touches the button showing `picture` on the running scene.
    void pressButton(const std::string& picture) {
        engine::MenuItemImage* button = engine::findImageItem(rig.runningScene(), picture);
        ASSERT_NE(button, nullptr) << picture;
        press(button);
    }
    template <class T>
    T* screen() {
        return runningScreen<T>();
    }
    /// The first node of type T anywhere in the running scene.
    template <class T>
    T* shown() {
        return HeadlessRig::findChild<T>(rig.runningScene());
    }
    GameScene* game() {
        engine::Scene* scene = rig.runningScene();
        return scene ? dynamic_cast<GameScene*>(scene->getChildByTag(kGameLayerTag)) : nullptr;
    }
    /// Steps until the running game is in `state` (at most 10 s); true when it got there.
    bool waitForGameState(gState state) {
        for (int frame = 0; frame < 600; ++frame) {
            if (game() && game()->state == state) return true;
            rig.step();
        }
        return false;
    }
    int titleMusicStarts() const {
        return engine::SoundEngine::shared()->recordCount("music title.mp3 loop");
    }
    /// Runs the walk on a copy of the resource pack without the two tables.
    void withoutTables() {
        ASSERT_FALSE(pack_.path().empty());
        namespace fs = std::filesystem;
        for (const auto& entry : fs::directory_iterator(LUMORA_RESOURCE_DIR)) {
            const std::string name = entry.path().filename().string();
            if (name == "shopitems.csv" || name == "achievement.csv") continue;
            fs::copy(entry.path(), fs::path(pack_.path()) / name, fs::copy_options::recursive);
        }
        engine::FileUtils::shared().setResourceDirectory(pack_.path());
    }

private:
    TempDir pack_;
};

// One step of a walk: what the player does, then what must hold.
struct Step {
    std::string action;  // a button's picture; "back" for the back key; "play" waits for play
    std::function<void(WalkTest&)> expect;
};

struct Walk {
    const char* name;
    std::function<void()> prepareProfile;  // writes the store before the launch
    std::vector<Step> steps;
};

void expectHelpButtons(WalkTest& t, bool prev, bool next, bool done) {
    auto* help = t.screen<Instructions>();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->prevButton->isVisible(), prev);
    EXPECT_EQ(help->nextButton->isVisible(), next);
    EXPECT_EQ(help->doneButton->isVisible(), done);
}

template <class T>
std::function<void(WalkTest&)> on() {
    return [](WalkTest& t) { EXPECT_NE(t.screen<T>(), nullptr); };
}

// The game screen of mode T asks for the control type, with no help pushed over it.
template <class T>
std::function<void(WalkTest&)> askedForControlType() {
    return [](WalkTest& t) {
        ASSERT_TRUE(t.waitForGameState(gsAskGameType));
        t.rig.stepSeconds(0.4f);  // the dialog's panel has opened
        EXPECT_NE(t.screen<T>(), nullptr);
        EXPECT_NE(t.shown<ChooseGameType>(), nullptr);
        EXPECT_EQ(t.rig.director().sceneStackSize(), 1u);
    };
}

const std::vector<int> kAllItems = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};

void holdItems(const std::vector<int>& items) {
    for (int n : items) ShopItemStatus::set(n, true);
}

const Walk kWalks[] = {
    {"help pictures",
     nullptr,
     {
         {"mm_btnHelp.png",
          [](WalkTest& t) {
              expectHelpButtons(t, false, true, false);
              EXPECT_TRUE(Player::sharedPlayer()->isHelpShown);
          }},
         // The hidden Done under Next takes no touch: still the help, now its second picture.
         {"hp_btnNext.png",
          [](WalkTest& t) {
              expectHelpButtons(t, true, false, true);
              EXPECT_EQ(t.screen<Instructions>()->helpState, inScreen2);
          }},
         {"back", [](WalkTest& t) { expectHelpButtons(t, true, false, true); }},
         {"hp_btnPrev.png", [](WalkTest& t) { expectHelpButtons(t, false, true, false); }},
         {"hp_btnNext.png", [](WalkTest& t) { expectHelpButtons(t, true, false, true); }},
         {"hp_btnDone.png", on<MainMenu>()},
     }},
    {"achievements and settings",
     nullptr,
     {
         {"mm_btnAc.png", on<AchievementScene>()},
         {"sh_btnBack.png", on<MainMenu>()},
         {"mm_btnAc.png", on<AchievementScene>()},
         {"back", on<MainMenu>()},
         {"mm_btnSettings.png",
          [](WalkTest& t) {
              EXPECT_NE(t.screen<MainMenu>(), nullptr);
              EXPECT_NE(t.shown<GameSettingsDialog>(), nullptr);
          }},
         {"gp_btnDone.png",
          [](WalkTest& t) {
              t.rig.stepSeconds(0.6f);  // the panel closes
              EXPECT_NE(t.screen<MainMenu>(), nullptr);
              EXPECT_EQ(t.shown<GameSettingsDialog>(), nullptr);
          }},
     }},
    {"race through the shop and the continue question",
     [] { holdItems(kAllItems); },
     {
         {"mm_btnHelp.png", on<Instructions>()},
         {"hp_btnNext.png", on<Instructions>()},
         {"hp_btnDone.png", on<MainMenu>()},
         {"mm_btnRace.png", on<ShopScene>()},
         {"sh_btnBack.png", on<MainMenu>()},
         {"mm_btnRace.png", on<ShopScene>()},
         {"back", on<MainMenu>()},
         {"mm_btnRace.png", on<ShopScene>()},
         // The help was seen from the menu: straight to the control-type question.
         {"sh_btnPlay.png", askedForControlType<ClassicGameScene>()},
         {"gp_btnSwap.png", [](WalkTest& t) { EXPECT_TRUE(t.waitForGameState(gsPlaying)); }},
         {"gp_btnPause.png", [](WalkTest& t) { EXPECT_NE(t.shown<GameMenuDialog>(), nullptr); }},
         {"gp_btnMainMenu.png",
          [](WalkTest& t) {
              t.rig.stepSeconds(0.6f);
              EXPECT_NE(t.screen<MainMenu>(), nullptr);
              EXPECT_EQ(Player::sharedPlayer()->classicLevel, 1);
          }},
         {"mm_btnRace.png",
          [](WalkTest& t) {
              EXPECT_NE(t.screen<MainMenu>(), nullptr);
              EXPECT_NE(t.shown<GameContinueDialog>(), nullptr);
          }},
         // Continue: the saved level, without the control-type question.
         {"gp_btnContinue.png",
          [](WalkTest& t) {
              t.rig.stepSeconds(0.6f);
              EXPECT_NE(t.screen<ClassicGameScene>(), nullptr);
              ASSERT_TRUE(t.waitForGameState(gsPlaying));
              EXPECT_EQ(t.game()->level, 1);
              EXPECT_EQ(t.shown<ChooseGameType>(), nullptr);
          }},
         {"gp_btnPause.png", [](WalkTest& t) { EXPECT_NE(t.shown<GameMenuDialog>(), nullptr); }},
         {"gp_btnMainMenu.png", [](WalkTest& t) { t.rig.stepSeconds(0.6f); }},
         {"mm_btnRace.png", [](WalkTest& t) { EXPECT_NE(t.shown<GameContinueDialog>(), nullptr); }},
         // New game: the saved game and the one-game items are gone, the permanent ones kept.
         {"gp_btnNewGame.png",
          [](WalkTest& t) {
              t.rig.stepSeconds(0.6f);
              EXPECT_NE(t.screen<ShopScene>(), nullptr);
              EXPECT_EQ(Player::sharedPlayer()->classicLevel, 0);
              for (int n = 1; n <= ShopItemStatus::kCount; ++n) {
                  EXPECT_EQ(ShopItemStatus::isOn(n), n > ShopItemStatus::kLastOneGameItem) << n;
              }
          }},
     }},
    {"help over a first game",
     nullptr,
     {
         {"mm_btnRace.png", on<ShopScene>()},
         {"sh_btnPlay.png",
          [](WalkTest& t) {
              t.rig.stepSeconds(0.5f);
              EXPECT_NE(t.screen<Instructions>(), nullptr);
              EXPECT_EQ(t.rig.director().sceneStackSize(), 2u);  // over the game
          }},
         {"hp_btnNext.png", on<Instructions>()},
         {"hp_btnDone.png", askedForControlType<ClassicGameScene>()},
     }},
    {"zen",
     [] {
         Player::sharedPlayer()->isHelpShown = true;
         Player::sharedPlayer()->savePlayer();
     },
     {
         {"mm_btnZen.png", askedForControlType<EndlessGameScene>()},
         {"gp_btnSwap.png", [](WalkTest& t) { EXPECT_TRUE(t.waitForGameState(gsPlaying)); }},
     }},
    // A setting changed by touch, then the back key: saved, and the director ends.
    {"back key saves and quits",
     nullptr,
     {
         {"mm_btnSettings.png",
          [](WalkTest& t) {
              auto* powerSaving = t.shown<engine::Switch>();
              ASSERT_NE(powerSaving, nullptr);
              EXPECT_FALSE(powerSaving->isOn());
              t.rig.stepSeconds(0.4f);  // the panel has opened
              t.rig.tap(drawnCentre(powerSaving));
              t.rig.stepSeconds(0.3f);
              EXPECT_TRUE(Player::sharedPlayer()->isPowerSaving);
          }},
         {"gp_btnDone.png", [](WalkTest& t) { t.rig.stepSeconds(0.6f); }},
         {"back",
          [](WalkTest& t) {
              EXPECT_TRUE(t.rig.director().hasEnded());
              engine::UserDefaults fresh;
              ASSERT_TRUE(fresh.open(t.rig.dataDir()));
              EXPECT_TRUE(fresh.getBool("isPowerSaving", false));
          }},
     }},
};

constexpr int kRaceWalk = 2;

TEST_P(WalkTest, EveryButtonLeadsWhereItShould) {
    const Walk& walk = kWalks[std::get<1>(GetParam())];
    const bool tablesRemoved = std::get<2>(GetParam());
    if (tablesRemoved) withoutTables();
    if (walk.prepareProfile) {
        walk.prepareProfile();
        KoStorage::sharedManager()->save();
        forgetSingletons();
    }
    const int frames = launchToMainMenu();
    ASSERT_GT(frames, 0);
    RecordProperty("framesToMainMenu", frames);
    for (const Step& step : walk.steps) {
        SCOPED_TRACE(step.action);
        engine::SoundEngine::shared()->clearRecord();  // the record holds this step's sounds
        const bool fromMenu = screen<MainMenu>() != nullptr;
        if (step.action == "back") {
            rig.pressBack();
        } else {
            pressButton(step.action);
        }
        step.expect(*this);
        if (HasFatalFailure()) return;
        // Leaving the menu stops its music; coming back starts it again.
        if (fromMenu && !screen<MainMenu>() && !rig.director().hasEnded()) {
            EXPECT_GE(engine::SoundEngine::shared()->recordCount("stop music"), 1);
        }
        if (!fromMenu && screen<MainMenu>()) {
            EXPECT_EQ(titleMusicStarts(), 1);
        }
    }
    std::vector<std::string> faults = resourceFaults();
    if (tablesRemoved) {
        std::erase_if(faults, [](const std::string& line) {
            return line.find("shopitems") != std::string::npos ||
                   line.find("achievement") != std::string::npos;
        });
    }
    EXPECT_EQ(faults, std::vector<std::string>());
}

std::string walkName(const testing::TestParamInfo<std::tuple<Window, int, bool>>& info) {
    const Window window = std::get<0>(info.param);
    std::string name = kWalks[std::get<1>(info.param)].name;
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    name.append("_").append(std::to_string(window.widthPx));
    name.append("x").append(std::to_string(window.heightPx));
    if (std::get<2>(info.param)) name.append("_without_tables");
    return name;
}

INSTANTIATE_TEST_SUITE_P(Walks, WalkTest,
                         testing::Combine(testing::Values(Window{640, 960}, Window{1080, 1920}),
                                          testing::Range(0, int(std::size(kWalks))),
                                          testing::Values(false)),
                         walkName);
INSTANTIATE_TEST_SUITE_P(TablesRemoved, WalkTest,
                         testing::Combine(testing::Values(Window{640, 960}),
                                          testing::Values(kRaceWalk, 1), testing::Values(true)),
                         walkName);

}  // namespace
