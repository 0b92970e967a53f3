#include "Tour.h"

#include <functional>

#include "common/KoString.h"
#include "engine/backend/HeadlessBackend.h"
#include "engine/controls/ItemLookup.h"
#include "engine/controls/MenuItemImage.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "persistence/KoStorage.h"
#include "persistence/Player.h"
#include "presentation/KoMenu.h"
#include "screens/AchievementScene.h"
#include "screens/ShopScene.h"
#include "shell/Instructions.h"
#include "shell/Loading.h"
#include "shell/MainMenu.h"

namespace {

template <class T>
T* runningLayer() {
    engine::Scene* scene = engine::Director::shared()->runningScene();
    if (!scene) return nullptr;
    for (engine::Node* child : scene->children()) {
        if (auto* layer = dynamic_cast<T*>(child)) return layer;
    }
    return nullptr;
}

// One stop: how to reach the screen from the stop before, and the picture's name.
struct Stop {
    const char* picture;
    std::function<bool(Tour&)> reach;
};

const Stop kStops[] = {
    {"01-loading", [](Tour& t) { return t.wait(0.06f) && t.waitFor<Loading>(); }},
    {"02-main-menu", [](Tour& t) { return t.waitFor<MainMenu>() && t.wait(1.5f); }},
    {"03-help-1", [](Tour& t) { return t.press("mm_btnHelp.png") && t.waitFor<Instructions>(); }},
    {"04-help-2", [](Tour& t) { return t.press("hp_btnNext.png"); }},
    {"05-achievements",
     [](Tour& t) {
         return t.press("hp_btnDone.png") && t.waitFor<MainMenu>() && t.press("mm_btnAc.png") &&
                t.waitFor<AchievementScene>();
     }},
    {"06-shop",
     [](Tour& t) {
         return t.press("sh_btnBack.png") && t.waitFor<MainMenu>() && t.press("mm_btnRace.png") &&
                t.waitFor<ShopScene>();
     }},
    // Two items bought: both sold, and the ones now too dear greyed.
    {"07-shop-bought",
     [](Tour& t) {
         ShopScene* shop = runningLayer<ShopScene>();
         return shop && t.press(shop->buyButtons[1]) && t.press(shop->buyButtons[2]) &&
                t.wait(1.0f);
     }},
};

// Achievements the scratch profile has earned, so the list shows a few icons.
const int kEarnedAchievements[] = {1, 4, 25, 32, 36};
constexpr int kTourCoins = 1500;

}  // namespace

void Tour::prepareProfile() {
    Player* player = Player::sharedPlayer();
    player->coins = kTourCoins;
    for (int n : kEarnedAchievements) {
        KoStorage::sharedManager()->setBoolForKey(
            true, KoString::stringWithFormat("ACItem%02dStatus", n));
    }
    player->savePlayer();
}

bool Tour::run(engine::Application& application) {
    if (!backend_.launch(application)) return false;
    for (const Stop& stop : kStops) {
        if (!stop.reach(*this)) {
            engine::log("tour: cannot reach the screen of %s", stop.picture);
            return false;
        }
        if (!shoot(stop.picture)) return false;
    }
    return true;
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
    const engine::Point pixel = engine::Director::shared()->convertToUI(engine::drawnCentre(node));
    backend_.touchDown(pixel);
    backend_.step();
    backend_.touchUp(pixel);
    backend_.step();
    wait(KoMenu::kHandlerDelay + 0.1f);
    return true;
}

void Tour::pressBack() {
    backend_.pressBack();
    backend_.step();
}

bool Tour::wait(float seconds) {
    for (float passed = 0.0f; passed < seconds; passed += backend_.frameSeconds()) backend_.step();
    return true;
}

template <class T>
bool Tour::waitFor(float seconds) {
    for (float passed = 0.0f; passed < seconds; passed += backend_.frameSeconds()) {
        if (runningLayer<T>()) return true;
        backend_.step();
    }
    return runningLayer<T>() != nullptr;
}

bool Tour::shoot(const char* name) {
    return backend_.saveScreenshot(directory_ + "/" + name + ".png");
}
