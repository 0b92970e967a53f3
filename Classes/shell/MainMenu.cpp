/*
 * Builds the title screen and leads to the other screens. Race and Zen replace the scene, help and
 * achievements are pushed over it, and the settings and the continue question are dialogs added to
 * this layer. Entering the menu starts the title music and a one-second timer that may launch a
 * demo; leaving it stops both, so the waiting time begins again at zero on the next entry.
 */
#include "shell/MainMenu.h"

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "game/ClassicGameScene.h"
#include "game/EndlessGameScene.h"
#include "game/GameContinueDialog.h"
#include "game/GameSettingsDialog.h"
#include "persistence/Player.h"
#include "presentation/KoMenu.h"
#include "presentation/KoMusicBox.h"
#include "screens/AchievementScene.h"
#include "screens/ShopScene.h"
#include "shell/CloudFlight.h"
#include "shell/GameApplication.h"
#include "shell/Instructions.h"

namespace {

// The four glowing clouds: where they sit and how they differ from "yellowCloud.plist"
// (a life or end size below 0 keeps the file's value).
struct YellowCloud {
    engine::Point position;
    float rotation;
    float tangentialAcceleration;
    float life;
    float endSize;
};
// The first row keeps the file's life and end size through its two -1 values; the other three set
// their own.
const YellowCloud kYellowClouds[] = {
    {{40, 285}, -70, -200, -1, -1},
    {{280, 265}, 60, 150, 0.5f, 70},
    {{235, 125}, 120, -150, 0.4f, 50},
    {{220, 370}, 20, -150, 0.8f, 170},
};
constexpr int kBlueClouds = 3;
constexpr int kWhiteClouds = 12;

}  // namespace

engine::Scene* MainMenu::scene() {
    return sceneWith<MainMenu>();
}

bool MainMenu::init() {
    if (!LayerWithAd::init()) return false;
    setupBackground();
    setupMenu();
    return true;
}

void MainMenu::setupBackground() {
    using namespace engine;
    auto* background = Sprite::create("mm_bg.png");
    background->setPosition(0, 0);
    background->setAnchorPoint({0, 0});
    background->setScale(0.5f);
    addChild(background, 1);

    auto* title = Sprite::create("mm_title.png");
    title->setPosition(160, 360);
    title->setScale(0.5f);
    addChild(title, 6);

    auto* gems = Sprite::create("mm_gems.png");
    gems->setPosition(155, 280);
    gems->setScale(0.5f);
    addChild(gems, 5);
    // A loop of 0.4 seconds that stays within one unit of (155, 280) on each axis, so the gems
    // tremble. The targets are absolute, so the picture cannot drift away over time.
    gems->runAction(RepeatForever::create(
        Sequence::create(MoveTo::create(0.1f, {155, 280}), MoveTo::create(0.1f, {156, 281}),
                         MoveTo::create(0.1f, {155, 279}), MoveTo::create(0.1f, {154, 280}))));

    // Power saving leaves out the particles and the flying clouds, and the still pictures and the
    // trembling gems remain. The flag is tested while the menu is built, not on each entry.
    if (Player::sharedPlayer()->isPowerSaving) return;
    addYellowClouds();
    addCloudSprites();
}

void MainMenu::addYellowClouds() {
    for (const YellowCloud& cloud : kYellowClouds) {
        auto* system = engine::ParticleSystem::create("yellowCloud.plist");
        system->setPosition(cloud.position);
        system->setRotation(cloud.rotation);
        system->setTangentialAcceleration(cloud.tangentialAcceleration);
        if (cloud.life >= 0) system->setLife(cloud.life);
        if (cloud.endSize >= 0) system->setEndSize(cloud.endSize);
        addChild(system, 4);
    }
}

void MainMenu::addCloudSprites() {
    for (int i = 0; i < kBlueClouds + kWhiteClouds; ++i) {
        // Indexes 0 to 2 are blue at z-order 3 and 3 to 14 are white at z-order 2: above the
        // background at 1 and below the glowing clouds at 4.
        const bool blue = i < kBlueClouds;
        auto* cloud = engine::Sprite::create(blue ? "mm_blueCloud.png" : "mm_whiteCloud.png");
        addChild(cloud, blue ? 3 : 2);
        // Hides the sprite at once, so it is not seen at its default place before its first
        // flight.
        CloudFlight::moveCloud(cloud);
    }
}

void MainMenu::setupMenu() {
    KoMenu* menu = KoMenu::node();
    menu->addMenuItemSpriteWithFile("mm_btnRace.png", {160, 220}, this, &MainMenu::raceTouched);
    menu->addMenuItemSpriteWithFile("mm_btnZen.png", {160, 160}, this, &MainMenu::zenTouched);
    menu->addMenuItemSpriteWithFile("mm_btnHelp.png", {80, 90}, this, &MainMenu::helpTouched);
    menu->addMenuItemSpriteWithFile("mm_btnAc.png", {160, 90}, this,
                                    &MainMenu::achievementsTouched);
    menu->addMenuItemSpriteWithFile("mm_btnSettings.png", {240, 90}, this,
                                    &MainMenu::settingsTouched);
    addChild(menu, 7);
}

void MainMenu::raceTouched(engine::MenuItem*) {
    // A level other than 0 means a saved Race game, so the player is asked before it can be lost,
    // and the answer arrives in gameContinueClicked(). At level 0 the shop opens directly.
    if (Player::sharedPlayer()->classicLevel != 0) {
        addChild(GameContinueDialog::initWithTarget(
                     this, KoDialog::selectorOf(&MainMenu::gameContinueClicked)),
                 kDialogZOrder);
        return;
    }
    engine::Director::shared()->replaceScene(ShopScene::scene());
}

void MainMenu::zenTouched(engine::MenuItem*) {
    engine::Director::shared()->replaceScene(EndlessGameScene::scene());
}

void MainMenu::helpTouched(engine::MenuItem*) {
    engine::Director::shared()->pushScene(Instructions::scene());
}

void MainMenu::achievementsTouched(engine::MenuItem*) {
    engine::Director::shared()->pushScene(AchievementScene::scene());
}

void MainMenu::settingsTouched(engine::MenuItem*) {
    // No selector is passed, because the menu has nothing to do with the dialog's result.
    addChild(GameSettingsDialog::initWithTarget(this, nullptr), kDialogZOrder);
}

// Continue goes straight to the game without the shop, while a new game first discards the saved
// one. With a result other than these two tags the menu simply stays.
void MainMenu::gameContinueClicked(KoDialog* dialog) {
    if (dialog->result == GameContinueDialog::kContinueTag) {
        engine::Director::shared()->replaceScene(ClassicGameScene::scene());
    } else if (dialog->result == GameContinueDialog::kNewGameTag) {
        ShopScene::discardSavedRaceGameAndOpen();
    }
}

void MainMenu::onEnter() {
    LayerWithAd::onEnter();
    Player* player = Player::sharedPlayer();
    // The volumes are taken from the profile on each entry and set before the music starts, so the
    // title tune begins at the player's level.
    KoMusicBox::sharedEngine()->setBackgroundMusicVolume(player->musicVolume);
    KoMusicBox::sharedEngine()->setEffectsVolume(player->sfxVolume);
    KoMusicBox::sharedEngine()->playBackgroundMusic(MUSIC_TITLE, true);
    shownSeconds_ = 0.0f;
    schedule(&MainMenu::waitForDemo, 1.0f);
}

void MainMenu::waitForDemo(float dt) {
    shownSeconds_ += dt;
    // Both times must reach the limit. The input clock alone could already be past it when the
    // menu appears, for example after a long stretch without input on another screen, and the demo
    // would then start at the first tick.
    if (shownSeconds_ >= kDemoAfterSeconds &&
        engine::Director::shared()->secondsSinceInput() >= kDemoAfterSeconds) {
        // Unscheduled first, so the demo is asked for at most once per entry; without a demo
        // starter the menu just stays on screen.
        unschedule(&MainMenu::waitForDemo);
        GameApplication::startDemo();
    }
}

void MainMenu::onExit() {
    // Ends the demo timer, which would otherwise stay scheduled for a menu that is no longer
    // shown; onEnter() sets it up again.
    unscheduleAllSelectors();
    KoMusicBox::sharedEngine()->stopBackgroundMusic();
    LayerWithAd::onExit();
}

void MainMenu::keyBackClicked() {
    // The profile is saved before the director is told to end, while the game is still running.
    Player::sharedPlayer()->savePlayer();
    engine::Director::shared()->end();
}
