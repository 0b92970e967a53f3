/*
 * Shows two help pictures and switches between them through gameLoop(), which stores the new state
 * and then brings buttons and picture in line with it. The touch handlers test helpState first, so
 * Previous and Next act only from the screen they belong to. Leaving pops the scene, so this
 * screen must have been pushed over another one.
 */
#include "shell/Instructions.h"

#include "engine/controls/MenuItem.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/render/Sprite.h"
#include "persistence/Player.h"
#include "presentation/KoMenu.h"

engine::Scene* Instructions::scene() {
    return sceneWith<Instructions>();
}

bool Instructions::init() {
    if (!LayerWithAd::init()) return false;
    setContentSize({kDesignWidth, kDesignHeight});
    // Setup runs once, from here; a second pass through inSetup would add another picture and
    // another menu.
    gameLoop(inSetup);
    // Set on opening as well as on Done, so the help counts as seen even if the player leaves
    // without pressing Done.
    Player::sharedPlayer()->isHelpShown = true;
    return true;
}

void Instructions::gameLoop(int32_t state) {
    helpState = state;
    switch (state) {
        case inSetup:
            setupBackground();
            setupMenu();
            // showScreen1() is called directly, so the state has to be moved on by hand; while it
            // stayed inSetup, nextTouched() would ignore the button.
            helpState = inScreen1;
            showScreen1();
            break;
        case inScreen1:
            showScreen1();
            break;
        case inScreen2:
            showScreen2();
            break;
        default:
            break;
    }
}

void Instructions::setupBackground() {
    addPicture("hp_screen1.png");
}

void Instructions::setupMenu() {
    KoMenu* menu = KoMenu::node();
    prevButton = menu->addMenuItemSpriteWithFile("hp_btnPrev.png", {60, 80}, this,
                                                 &Instructions::prevTouched);
    nextButton = menu->addMenuItemSpriteWithFile("hp_btnNext.png", {260, 80}, this,
                                                 &Instructions::nextTouched);
    doneButton = menu->addMenuItemSpriteWithFile("hp_btnDone.png", {260, 80}, this,
                                                 &Instructions::doneTouched);
    addChild(menu, 1);
}

void Instructions::showScreen1() {
    prevButton->setVisible(false);
    nextButton->setVisible(true);
    doneButton->setVisible(false);
    showPicture("hp_screen1.png");
}

void Instructions::showScreen2() {
    prevButton->setVisible(true);
    nextButton->setVisible(false);
    doneButton->setVisible(true);
    showPicture("hp_screen2.png");
}

void Instructions::showPicture(const char* file) {
    // Needs a picture already in place, which is why setupBackground() adds the first one before
    // showScreen1() runs.
    helpPicture->removeFromParent(true);
    addPicture(file);
}

void Instructions::addPicture(const char* file) {
    helpPicture = engine::Sprite::create(file);
    helpPicture->setPosition(160, 240);
    helpPicture->setScale(0.5f);
    // Z-order 0 keeps a picture added later below the menu at 1.
    addChild(helpPicture, 0);
}

void Instructions::prevTouched(engine::MenuItem*) {
    if (helpState == inScreen2) gameLoop(inScreen1);
}

void Instructions::nextTouched(engine::MenuItem*) {
    if (helpState == inScreen1) gameLoop(inScreen2);
}

void Instructions::doneTouched(engine::MenuItem*) {
    Player::sharedPlayer()->isHelpShown = true;
    engine::Director::shared()->popScene();
}
