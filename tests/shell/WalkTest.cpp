// The walk through the screens, as a player does it: from a launch, buttons touched where they
// are drawn and the back key, checking after each step which screen runs and what it shows.
// Every walk runs in a 640 x 960 window and in a letterboxed 1080 x 1920 one.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/controls/MenuItemImage.h"
#include "engine/core/Director.h"
#include "engine/sound/SoundEngine.h"
#include "persistence/KoStorage.h"
#include "persistence/Player.h"
#include "screens/AchievementScene.h"
#include "shell/Instructions.h"
#include "shell/MainMenu.h"
#include "support/ScreenTest.h"

namespace {

struct Window {
    int widthPx, heightPx;
};

class WalkTest : public ScreenTest, public testing::WithParamInterface<std::tuple<Window, int>> {
public:
    WalkTest() : ScreenTest(std::get<0>(GetParam()).widthPx, std::get<0>(GetParam()).heightPx) {}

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
    int titleMusicStarts() const {
        return engine::SoundEngine::shared()->recordCount("music title.mp3 loop");
    }
};

// One step of a walk: what the player does, then what must hold.
struct Step {
    std::string action;  // a button's picture, or "back" for the back key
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
    {"achievements",
     nullptr,
     {
         {"mm_btnAc.png", on<AchievementScene>()},
         {"sh_btnBack.png", on<MainMenu>()},
         {"mm_btnAc.png", on<AchievementScene>()},
         {"back", on<MainMenu>()},
     }},
};

TEST_P(WalkTest, EveryButtonLeadsWhereItShould) {
    const Walk& walk = kWalks[std::get<1>(GetParam())];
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
        const int musicBefore = titleMusicStarts();
        const bool fromMenu = screen<MainMenu>() != nullptr;
        if (step.action == "back") {
            rig.pressBack();
        } else {
            pressButton(step.action);
        }
        step.expect(*this);
        // Coming back to the menu starts its music again.
        if (!fromMenu && screen<MainMenu>()) {
            EXPECT_EQ(titleMusicStarts(), musicBefore + 1);
        }
    }
    EXPECT_EQ(resourceFaults(), std::vector<std::string>());
}

INSTANTIATE_TEST_SUITE_P(Walks, WalkTest,
                         testing::Combine(testing::Values(Window{640, 960}, Window{1080, 1920}),
                                          testing::Range(0, int(std::size(kWalks)))),
                         [](const testing::TestParamInfo<std::tuple<Window, int>>& info) {
                             const Window window = std::get<0>(info.param);
                             std::string name = kWalks[std::get<1>(info.param)].name;
                             for (char& c : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             }
                             return name + "_" + std::to_string(window.widthPx) + "x" +
                                    std::to_string(window.heightPx);
                         });

}  // namespace
