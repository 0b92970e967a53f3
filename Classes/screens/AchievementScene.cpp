/*
 * Builds the achievement screen once, in init, from the stored earned flags and the names in the
 * configuration table. A single pass over the achievements creates the rows and counts the earned
 * ones, so the title can be made only after the loop. Nothing here refreshes the list later;
 * opening the screen again creates a new one with the current flags.
 */
#include "screens/AchievementScene.h"

#include <vector>

#include "common/KoString.h"
#include "engine/actions/Actions.h"
#include "engine/controls/ScrollList.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/Sprite.h"
#include "persistence/Achievement.h"
#include "persistence/ConfigurationsLoader.h"
#include "persistence/KoStorage.h"
#include "presentation/KoMenu.h"
#include "screens/RowList.h"

engine::Scene* AchievementScene::scene() {
    return sceneWith<AchievementScene>();
}

bool AchievementScene::init() {
    // The base layer is set up first, and its failure ends init before any child is added.
    if (!LayerWithAd::init()) return false;
    setupBackground();
    setupMenu();
    setupAchievementItem();
    return true;
}

void AchievementScene::setupBackground() {
    using namespace engine;
    auto* background = Sprite::create("ac_bg.png");
    background->setPosition(160, 240);
    background->setScale(0.5f);
    addChild(background);

    auto* cloud = Sprite::create("ac_cloud.png");
    // Anchored at its top centre, so the position is that of the cloud's upper edge, at the top of
    // the 480-high frame.
    cloud->setAnchorPoint({0.5f, 1.0f});
    cloud->setPosition(160, 480);
    cloud->setScale(0.5f);
    addChild(cloud);
    // The last move returns to the starting point (160, 480), so the 14.1 s loop repeats without a
    // jump.
    cloud->runAction(RepeatForever::create(
        Sequence::create(EaseSineInOut::create(MoveTo::create(3.2f, {150, 490})),
                         EaseSineInOut::create(MoveTo::create(6.1f, {165, 500})),
                         EaseSineInOut::create(MoveTo::create(4.8f, {160, 480})))));

    auto* title = Sprite::create("mm_title.png");
    title->setPosition(160, 440);
    title->setScale(0.274f);
    addChild(title);
}

void AchievementScene::setupMenu() {
    KoMenu* menu = KoMenu::node();
    menu->addMenuItemSpriteWithFile("sh_btnBack.png", {295, 453}, this,
                                    &AchievementScene::menuBtn1Touched);
    addChild(menu, 2);
}

void AchievementScene::setupAchievementItem() {
    using namespace engine;
    ConfigurationsLoader* table = ConfigurationsLoader::sharedConfigurationsLoader();
    ScrollList* list = ScrollList::create();
    int earned = 0;
    for (int n = 1; n <= Achievement::kCount; ++n) {
        // The number is padded to two digits: achievement 7 is read from "ACItem07Status". The
        // format must match the keys under which the flags are stored.
        const bool isEarned = KoStorage::sharedManager()->getBoolForKey(
            KoString::stringWithFormat("ACItem%02dStatus", n));
        // The remainder alternates two row pictures: odd numbers use "ac_row1.png", even ones
        // "ac_row0.png".
        Sprite* row = Sprite::create(KoString::stringWithFormat("ac_row%d.png", n % 2));
        // Icon and name are children of the row picture, so they are placed in its own unscaled
        // coordinates; half of h centres them vertically.
        const float h = row->contentSize().height;

        Sprite* icon = Sprite::create(isEarned ? KoString::stringWithFormat("ac_icon%02d.png", n)
                                               : "ac_iconLocked.png");
        if (isEarned) ++earned;
        icon->setPosition(50, h * 0.5f);
        row->addChild(icon);

        auto* name = LabelBMFont::create(table->getAchievementItemName(n), "itemInfo.fnt");
        // The zero x anchor makes names of different lengths all start at x = 100.
        name->setAnchorPoint({0.0f, 0.6f});
        name->setScale(0.65f);
        name->setColor({255, 255, 255});
        name->setPosition(100, h * 0.5f);
        row->addChild(name);

        list->addChild(RowList::row(row), 1, n);
    }
    // Called once all rows are in, since place stacks what the list holds at that moment.
    RowList::place(list, this, {160, -1000}, {0, 53, 320, 310});

    auto* title = LabelBMFont::create(
        KoString::stringWithFormat("Achievements %d of %d", earned, Achievement::kCount),
        "acTitle.fnt");
    title->setScale(0.6f);
    title->setPosition(160, 368);
    addChild(title, 4);  // over the list, whose top edge it touches
}

void AchievementScene::menuBtn1Touched(engine::MenuItem*) {
    engine::Director::shared()->popScene();
}

void AchievementScene::keyBackClicked() {
    engine::Director::shared()->popScene();
}
