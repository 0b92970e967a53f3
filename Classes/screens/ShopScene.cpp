/*
 * Builds the shop and carries out purchases. Items are numbered from 1, and that number serves as
 * list tag, button tag and index into buyButtons and itemBought. shopRow fills buyButtons, which
 * refreshShopList then uses to show what is held or too dear. A touched buy button leads to
 * shopItemTouched, which charges the player, marks the item as held, refreshes the buttons,
 * reports the number held to the achievements and saves.
 */
#include "screens/ShopScene.h"

#include <vector>

#include "common/KoString.h"
#include "engine/actions/Actions.h"
#include "engine/controls/MenuItemImage.h"
#include "engine/controls/ScrollList.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/render/LabelTTF.h"
#include "engine/render/Sprite.h"
#include "game/ClassicGameScene.h"
#include "game/CoinsCounter.h"
#include "host/HostBridge.h"
#include "persistence/Achievement.h"
#include "persistence/ConfigurationsLoader.h"
#include "persistence/Player.h"
#include "persistence/ShopItemStatus.h"
#include "presentation/KoMenu.h"
#include "presentation/KoMusicBox.h"
#include "presentation/MenuEx.h"
#include "screens/RowList.h"
#include "shell/MainMenu.h"

namespace {

constexpr int kMenuZOrder = 200;
const engine::Color3B kPressedTint{166, 166, 166};
const engine::Color3B kTooDearTint{128, 128, 128};

}  // namespace

engine::Scene* ShopScene::scene() {
    return sceneWith<ShopScene>();
}

// Resets the level and switches off items 1 to kLastOneGameItem; items with higher numbers keep
// their state. The new scene is created last because its init reads these values to draw the
// buttons.
void ShopScene::discardSavedRaceGameAndOpen() {
    Player::sharedPlayer()->classicLevel = 0;
    for (int n = 1; n <= ShopItemStatus::kLastOneGameItem; ++n) ShopItemStatus::set(n, false);
    engine::Director::shared()->replaceScene(scene());
}

bool ShopScene::init() {
    if (!LayerWithAd::init()) return false;
    setupBackground();
    setupMenu();
    setupRate5StarBounsItem();
    setupShopItem();
    return true;
}

void ShopScene::setupBackground() {
    auto* background = engine::Sprite::create("sh_bg.png");
    background->setPosition(160, 240);
    background->setScale(0.5f);
    addChild(background, 0);

    coinsCounter = CoinsCounter::node();
    coinsCounter->setShowPlate(true);
    coinsCounter->setScale(0.5f);
    coinsCounter->setPosition(4, 96);
    coinsCounter->setCoins(Player::sharedPlayer()->coins);
    addChild(coinsCounter, 0);
}

void ShopScene::setupMenu() {
    KoMenu* menu = KoMenu::node();
    menu->addMenuItemSpriteWithFile("sh_btnPlay.png", {228, 87}, this, &ShopScene::menuBtn1Touched);
    menu->addMenuItemSpriteWithFile("sh_btnBack.png", {290, 450}, this,
                                    &ShopScene::menuBtn2Touched);
    addChild(menu, kMenuZOrder);
}

void ShopScene::setupRate5StarBounsItem() {
    using namespace engine;
    // Returning here leaves a player who has already rated with neither the button nor its label.
    if (Player::sharedPlayer()->isGameRated) return;
    KoMenu* menu = KoMenu::node();
    rateButton = menu->addMenuItemSpriteWithFile("ac_icon38.png", {35, 455}, this,
                                                 &ShopScene::rateBtnTouched);
    addChild(menu, kMenuZOrder);

    rateLabel = LabelTTF::create("Free coins", "Arial-ItalicMT", 14, {80, 20},
                                 TextAlignment::Center, VerticalAlignment::Center);
    rateLabel->setAnchorPoint({0.5f, 0.5f});
    rateLabel->setPosition(35, 430);
    addChild(rateLabel, kMenuZOrder);
    // Fades out in 0.3 s and back in over 0.7 s, a one-second blink that runs until rateBtnTouched
    // stops it.
    rateLabel->runAction(RepeatForever::create(Sequence::create(
        EaseSineIn::create(FadeOut::create(0.3f)), EaseSineOut::create(FadeIn::create(0.7f)))));
}

void ShopScene::setupShopItem() {
    engine::ScrollList* list = engine::ScrollList::create();
    for (int n = 1; n <= ShopItemStatus::kCount; ++n) list->addChild(shopRow(n), 1, n);
    RowList::place(list, this, {160, -200}, {0, 127.5f, 320, 273});
    // Must follow the loop: it goes through buyButtons, whose entries shopRow has just stored.
    refreshShopList();
}

engine::MenuItem* ShopScene::shopRow(int n) {
    using namespace engine;
    ConfigurationsLoader* table = ConfigurationsLoader::sharedConfigurationsLoader();
    Sprite* row = Sprite::create(KoString::stringWithFormat("sh_row%d.png", n % 2));
    const float w = row->contentSize().width;
    const float h = row->contentSize().height;

    Sprite* icon = Sprite::create(KoString::stringWithFormat("gp_item%02d.png", n));
    icon->setPosition(55, h * 0.5f);
    row->addChild(icon);

    LabelTTF* name = LabelTTF::create(table->getShopItemName(n), "Arial-BoldMT", 32, {320, h},
                                      TextAlignment::Left, VerticalAlignment::Center);
    name->setAnchorPoint({0.0f, 0.65f});
    name->setColor({255, 255, 255});
    name->setPosition(115, h * 0.65f);
    row->addChild(name);

    // A second sprite of the same picture, so that the tint darkens the pressed look and leaves
    // the normal one as it is.
    Sprite* pressed = Sprite::create("sh_btnBuy.png");
    pressed->setColor(kPressedTint);
    // The callback holds a plain pointer to this screen, which is sound as long as the button
    // lives only inside the screen's own list.
    MenuItemImage* buy =
        MenuItemImage::createWithImages(Sprite::create("sh_btnBuy.png"), pressed, nullptr,
                                        [this](MenuItem* item) { shopItemTouched(item); });
    // shopItemTouched learns from this tag which item was bought.
    buy->setTag(n);
    buy->setAnchorPoint({0.5f, 0.5f});
    const Size button = buy->contentSize();
    // The price is a child of the button and moves with it; its position is measured from the
    // button's size.
    LabelTTF* cost = LabelTTF::create(KoString::localizedNumber(table->getShopItemCost(n)),
                                      "Arial-BoldMT", 28, {150, button.height * 0.5f},
                                      TextAlignment::Center, VerticalAlignment::Center);
    cost->setAnchorPoint({0.5f, 0.65f});
    cost->setColor({128, 0, 0});
    cost->setPosition(button.width * 0.5f + 22, button.height * 0.65f);
    buy->addChild(cost, 1);
    // Stored under n itself, not n - 1, matching the loops that start at 1.
    buyButtons[n] = buy;

    // The row's own menu item has no action, so the buy button needs a menu of its own inside the
    // row.
    MenuEx* buyMenu = MenuEx::createWithItem(buy);
    buyMenu->setAnchorPoint({0.0f, 0.0f});
    buyMenu->setPosition(w - 100, h * 0.5f);
    row->addChild(buyMenu, 0);

    return RowList::row(row);
}

void ShopScene::refreshShopList() {
    ConfigurationsLoader* table = ConfigurationsLoader::sharedConfigurationsLoader();
    const int coins = Player::sharedPlayer()->coins;
    for (int n = 1; n <= ShopItemStatus::kCount; ++n) {
        engine::MenuItemImage* button = buyButtons[n];
        const bool held = ShopItemStatus::isOn(n);
        // Only a changed item gets new pictures, and any change is shown as sold. This relies on
        // items going only from not held to held while the screen is up;
        // discardSavedRaceGameAndOpen, which clears items, opens a new screen instead.
        if (held != itemBought[n]) {
            button->setNormalImage(engine::Sprite::create("sh_btnSold.png"));
            button->setSelectedImage(engine::Sprite::create("sh_btnSold.png"));
            button->setEnabled(false);
        }
        itemBought[n] = held;
        // With 500 coins an item costing 500 stays available and one costing 501 is greyed and
        // disabled. Held items are left out, so they keep their sold look.
        if (!held && coins < table->getShopItemCost(n)) {
            button->setColor(kTooDearTint);
            button->setEnabled(false);
        }
    }
}

void ShopScene::shopItemTouched(engine::MenuItem* item) {
    KoMusicBox::sharedEngine()->playEffect("Select.mp3");
    const int n = item->tag();
    Player* player = Player::sharedPlayer();
    // The balance is not compared here: the subtraction relies on refreshShopList having disabled
    // each item that costs more than the player has.
    player->coins -= ConfigurationsLoader::sharedConfigurationsLoader()->getShopItemCost(n);
    coinsCounter->setCoins(player->coins);
    ShopItemStatus::set(n, true);
    // Comes after both the charge and the new status, as it reads both. Going from 1000 coins to
    // 300 greys each remaining item above 300, and itemBought is brought up to date for
    // checkAchievement.
    refreshShopList();
    checkAchievement();
    player->savePlayer();
}

void ShopScene::checkAchievement() {
    int held = 0;
    // Each true adds 1, so three held items give 3; the count is as fresh as the last
    // refreshShopList.
    for (int n = 1; n <= ShopItemStatus::kCount; ++n) held += itemBought[n];
    Achievement::sharedManager()->shopItemBroughtWithLayer(this, held);
}

void ShopScene::rateBtnTouched(engine::MenuItem*) {
    rateAppJNI();
    // Both pointers are cleared below, so a second call ends here and does not use them again.
    if (!rateButton || !rateLabel) return;
    rateButton->stopAllActions();
    rateLabel->stopAllActions();
    // The two nodes are only hidden and remain children of their parents.
    rateButton->setVisible(false);
    rateLabel->setVisible(false);
    rateButton = nullptr;
    rateLabel = nullptr;
}

void ShopScene::menuBtn1Touched(engine::MenuItem*) {
    // Replacing drops the shop from the scene stack, so nothing returns to this instance.
    engine::Director::shared()->replaceScene(ClassicGameScene::scene());
}

void ShopScene::menuBtn2Touched(engine::MenuItem*) {
    engine::Director::shared()->replaceScene(MainMenu::scene());
}

void ShopScene::keyBackClicked() {
    // Null is fine as the item because the handler ignores its argument.
    menuBtn2Touched(nullptr);
}
