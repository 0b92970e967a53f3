/*
 * Drives the game through a fixed table of stops and saves a screenshot at each. run() launches
 * the application and walks the table in order; each stop's function calls back into the tour to
 * press, wait or send keys, and answers false as soon as one step fails. Game time moves only when
 * these helpers step the backend, so every wait is counted in frames, not in real time.
 * prepareProfile() has to run before the launch, with the writable directory already set.
 */
#include "Tour.h"

#include <filesystem>
#include <functional>

#include "common/KoString.h"
#include "engine/backend/HeadlessBackend.h"
#include "engine/controls/FocusRing.h"
#include "engine/controls/ItemLookup.h"
#include "engine/controls/MenuItemImage.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/files/FileUtils.h"
#include "game/ChooseGameType.h"
#include "game/GameContinueDialog.h"
#include "game/GameExits.h"
#include "game/GameMenuDialog.h"
#include "game/GameScene.h"
#include "game/GameSettingsDialog.h"
#include "persistence/KoStorage.h"
#include "persistence/Player.h"
#include "presentation/KoMenu.h"
#include "screens/AchievementScene.h"
#include "screens/ShopScene.h"
#include "shell/Instructions.h"
#include "shell/Loading.h"
#include "shell/MainMenu.h"
#include "social/LeaderBoard.h"

namespace {

// The first node of type T in the running scene (depth first), or null.
template <class T>
T* shown(engine::Node* root = engine::Director::shared()->runningScene()) {
    // With no running scene yet, the default root is null and the search simply finds nothing,
    // which lets a wait begin before the first scene.
    if (!root) return nullptr;
    if (auto* found = dynamic_cast<T*>(root)) return found;
    for (engine::Node* child : root->children()) {
        if (T* found = shown<T>(child)) return found;
    }
    return nullptr;
}

// One stop: how to reach the screen from the stop before, and the picture's name.
struct Stop {
    const char* picture;
    std::function<bool(Tour&)> reach;
};

constexpr float kDialogOpens = 0.5f;  // a dialog's panel grows in 0.3 s

// The order matters: each stop starts on the screen the one before left open, so adding, moving or
// removing a row means checking the next row's first steps. Within a row, && ends the chain at the
// first step that fails.
const Stop kStops[] = {
    {"01-loading", [](Tour& t) { return t.wait(0.08f) && t.waitFor<Loading>(); }},
    {"02-main-menu", [](Tour& t) { return t.waitFor<MainMenu>() && t.wait(1.5f); }},
    {"03-settings",
     [](Tour& t) {
         return t.press("mm_btnSettings.png") && t.waitFor<GameSettingsDialog>() &&
                t.wait(kDialogOpens);
     }},
    {"04-help-1",
     [](Tour& t) {
         // The settings dialog from the stop before is still open, so it is dismissed and given
         // time to go before the menu's help button is pressed.
         return t.press("gp_btnDone.png") && t.wait(kDialogOpens) && t.press("mm_btnHelp.png") &&
                t.waitFor<Instructions>();
     }},
    {"05-help-2", [](Tour& t) { return t.press("hp_btnNext.png"); }},
    {"06-achievements",
     [](Tour& t) {
         return t.press("hp_btnDone.png") && t.waitFor<MainMenu>() && t.press("mm_btnAc.png") &&
                t.waitFor<AchievementScene>();
     }},
    {"07-shop",
     [](Tour& t) {
         return t.press("sh_btnBack.png") && t.waitFor<MainMenu>() && t.press("mm_btnRace.png") &&
                t.waitFor<ShopScene>();
     }},
    // Two items bought: both sold, and the ones now too dear greyed.
    {"08-shop-bought",
     [](Tour& t) {
         // The buttons are taken by index, not by picture, so this stop depends on the order of
         // buyButtons.
         ShopScene* shop = shown<ShopScene>();
         return shop && t.press(shop->buyButtons[1]) && t.press(shop->buyButtons[2]) &&
                t.wait(1.0f);
     }},
    {"09-control-type",
     [](Tour& t) {
         return t.press("sh_btnPlay.png") && t.waitFor<ChooseGameType>() && t.wait(kDialogOpens);
     }},
    // A game played a moment, left through its menu: Race now asks whether to go on with it.
    {"10-continue",
     [](Tour& t) {
         // Waiting for the scene alone would not do: the game must reach gsPlaying before its
         // second of play is counted.
         return t.press("gp_btnSwap.png") && t.waitUntil([] {
             GameScene* game = shown<GameScene>();
             return game && game->state == gsPlaying;
         }) && t.wait(1.0f) &&
                t.press("gp_btnPause.png") && t.waitFor<GameMenuDialog>() && t.wait(kDialogOpens) &&
                t.press("gp_btnMainMenu.png") && t.waitFor<MainMenu>() &&
                t.press("mm_btnRace.png") && t.waitFor<GameContinueDialog>() &&
                t.wait(kDialogOpens);
     }},
    // The way a finished Race game leaves, to the sample folder's friends, logged out at first.
    {"11-leaderboard-logged-out",
     [](Tour& t) {
         // Called directly, since no game is played to its end here; the continue dialog from the
         // stop before is left behind.
         GameExits::toLeaderBoard();
         return t.waitFor<LeaderBoard>() && t.wait(0.5f);
     }},
    {"12-leaderboard-waiting",
     [](Tour& t) {
         return t.press("lb_btnLogin.png") && t.waitUntil([] {
             LeaderBoard* board = shown<LeaderBoard>();
             return board && board->getChildByTag(LeaderBoard::kWaitingTag);
         }) && t.wait(0.9f);
     }},
    {"13-leaderboard-listed",
     [](Tour& t) {
         return t.waitUntil([] {
             LeaderBoard* board = shown<LeaderBoard>();
             // The list alone is not enough: the picture must also wait until the picture loader
             // is gone.
             return board && board->getChildByTag(LeaderBoard::kListTag) && !board->pictureLoader;
         }) && t.wait(6.5f);  // the place achievement's pop-up has come and gone
     }},
    // Keys play too: the focus ring walks into a Zen game, and the board cursor marks a gem.
    {"14-keys-on-a-board",
     [](Tour& t) {
         using Key = engine::NavigationKey;
         // The leaderboard is left by a direct call too; from here on the stop uses keys only.
         GameExits::toMainMenu();
         return t.waitFor<MainMenu>() && t.wait(0.5f) && t.selectByKeys("mm_btnZen.png") &&
                t.waitFor<ChooseGameType>() && t.wait(kDialogOpens) &&
                t.selectByKeys("gp_btnSwap.png") && t.waitUntil([] {
                    GameScene* game = shown<GameScene>();
                    return game && game->state == gsPlaying;
                }) &&
                t.wait(1.0f) && t.key(Key::Right) && t.key(Key::Right) && t.key(Key::Down) &&
                t.key(Key::Down) && t.key(Key::Down) && t.wait(0.2f);
     }},
};

// Achievements the scratch profile has earned, so the list shows a few icons.
const int kEarnedAchievements[] = {1, 4, 25, 32, 36};
constexpr int kTourCoins = 1500;

// The pack's sample social folder becomes the scratch profile's social folder, and its
// pictures the picture cache (the desktop build downloads none).
void copySampleSocialFolder() {
    namespace fs = std::filesystem;
    const std::string user = engine::FileUtils::shared().fullPath("sample-social/user.json");
    // Nothing has been created or copied at this point, so the profile is left as it was.
    if (user.empty()) return;  // the missing resource is logged; the leaderboard stays empty
    const fs::path sample = fs::path(user).parent_path();
    const fs::path writable = engine::FileUtils::shared().writableDirectory();
    std::error_code error;
    // Errors from here on are ignored: a file that cannot be copied is just absent from the
    // profile.
    fs::create_directories(writable / "social", error);
    for (const char* file : {"user.json", "scores.json", "friends.json", "requests.json"}) {
        fs::copy_file(sample / file, writable / "social" / file,
                      fs::copy_options::overwrite_existing, error);
    }
    // If the pictures folder cannot be opened, the iterator starts at its end and the loop does
    // nothing.
    for (const auto& picture : fs::directory_iterator(sample / "pictures", error)) {
        // Pictures go straight into the writable directory, not into its social folder.
        fs::copy_file(picture.path(), writable / picture.path().filename(),
                      fs::copy_options::overwrite_existing, error);
    }
}

}  // namespace

void Tour::prepareProfile() {
    copySampleSocialFolder();
    Player* player = Player::sharedPlayer();
    player->coins = kTourCoins;
    for (int n : kEarnedAchievements) {
        // The number is padded to two digits: 4 gives ACItem04Status and 25 gives ACItem25Status.
        KoStorage::sharedManager()->setBoolForKey(
            true, KoString::stringWithFormat("ACItem%02dStatus", n));
    }
    player->savePlayer();
}

bool Tour::run(engine::Application& application) {
    if (!backend_.launch(application)) return false;
    for (const Stop& stop : kStops) {
        // A failed stop ends the tour, because the later ones build on its screen. Pictures
        // already written stay.
        if (!stop.reach(*this)) {
            engine::log("tour: cannot reach the screen of %s", stop.picture);
            return false;
        }
        if (!shoot(stop.picture)) return false;
    }
    return true;
}

bool Tour::key(engine::NavigationKey key) {
    backend_.pressKey(key);
    backend_.stepFrames(2);
    return true;
}

bool Tour::selectByKeys(const char* picture) {
    engine::MenuItemImage* button =
        engine::findImageItem(engine::Director::shared()->runningScene(), picture);
    // The direction is asked for again after every key, since the focus has moved. The limit of 24
    // keys ends the walk when the ring cannot reach the button, and a button that was not found
    // skips it.
    engine::FocusRing& ring = engine::FocusRing::shared();
    for (int guard = 0; button && guard < 24 && ring.focused() != button; ++guard)
        key(ring.keyTowards(button));
    if (!button || ring.focused() != button) {
        engine::log("tour: the keys do not reach %s", picture);
        return false;
    }
    return key(engine::NavigationKey::Select) && wait(KoMenu::kHandlerDelay);
}

bool Tour::press(const char* picture) {
    engine::MenuItemImage* button =
        engine::findImageItem(engine::Director::shared()->runningScene(), picture);
    if (!button) {
        engine::log("tour: no button shows %s", picture);
        return false;
    }
    return press(button);
}

bool Tour::press(const engine::Node* node) {
    if (!node) return false;
    // The touch is sent in the backend's pixels, so the node's drawn centre is converted first.
    const engine::Point pixel = engine::Director::shared()->convertToUI(engine::drawnCentre(node));
    backend_.touchDown(pixel);
    // Down and up each get a frame of their own, so the game sees a press and then a release, not
    // both in one step.
    backend_.step();
    backend_.touchUp(pixel);
    backend_.step();
    // The extra 0.1 s leaves a few frames beyond the delay for the handler to take effect.
    wait(KoMenu::kHandlerDelay + 0.1f);
    return true;
}

void Tour::pressBack() {
    backend_.pressBack();
    backend_.step();
}

bool Tour::wait(float seconds) {
    // Rounds up to whole frames: at 60 frames a second, 0.08 s takes 5 steps. Zero or less takes
    // none.
    for (float passed = 0.0f; passed < seconds; passed += backend_.frameSeconds()) backend_.step();
    return true;
}

bool Tour::waitUntil(const std::function<bool()>& condition, float seconds) {
    for (float passed = 0.0f; passed < seconds; passed += backend_.frameSeconds()) {
        // Checked before each step, so a condition that already holds costs no frame; the check
        // after the loop covers the last step.
        if (condition()) return true;
        backend_.step();
    }
    return condition();
}

template <class T>
bool Tour::waitFor(float seconds) {
    // The body stands in this source file, so only code here can use it with a new type.
    return waitUntil([] { return shown<T>() != nullptr; }, seconds);
}

bool Tour::shoot(const char* name) {
    return backend_.saveScreenshot(directory_ + "/" + name + ".png");
}
