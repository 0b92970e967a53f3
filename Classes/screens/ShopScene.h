// ShopScene: the screen in front of every new Race game. Thirteen power-up items in a scrolling
// list, each with a buy button showing its cost (sold once bought, greyed while too dear), the
// coin display, a once-only free-coins offer for rating the game, Play and Back. Items 1 to 8
// last one Race game, 9 to 13 are permanent; their flags are ShopItemStatus's.
#pragma once

#include "persistence/ShopItemStatus.h"
#include "shell/LayerWithAd.h"

namespace engine {
class LabelTTF;
class MenuItem;
class MenuItemImage;
class Scene;
}  // namespace engine
class CoinsCounter;

class ShopScene : public LayerWithAd {
public:
    /// A scene with a new shop.
    static engine::Scene* scene();
    /// Discards the saved Race game (classicLevel 0 in the profile, the one-game items cleared
    /// in the store) and replaces the running scene with the shop: the continue question's
    /// "New game", from the main menu and from the leaderboard.
    static void discardSavedRaceGameAndOpen();

    /// The frame, then background, buttons, the free-coins offer and the item list.
    bool init() override;
    /// Background and coin display.
    void setupBackground();
    /// Play and Back.
    void setupMenu();
    /// The free-coins button and its pulsing caption, unless the game is rated.
    void setupRate5StarBounsItem();
    /// The scrolling list of the 13 items, then refreshShopList().
    void setupShopItem();
    /// Brings every buy button in line with its stored flag and the coins held: sold, greyed
    /// and disabled when too dear, or left as it is.
    void refreshShopList();
    /// A buy button: pays the item whose number is the button's tag and stores it as held.
    void shopItemTouched(engine::MenuItem* item);
    /// Tells the achievement tracker how many items are held.
    void checkAchievement();
    /// The free-coins button: asks the host to open the rating page and hides the offer.
    void rateBtnTouched(engine::MenuItem* sender);
    /// Play: a new Race game.
    void menuBtn1Touched(engine::MenuItem* item);
    /// Back: the main menu.
    void menuBtn2Touched(engine::MenuItem* item);
    /// Back key: as Back.
    void keyBackClicked() override;

    CoinsCounter* coinsCounter = nullptr;
    bool itemBought[ShopItemStatus::kCount + 1] =
        {};  // by item number, as last seen; index 0 unused
    engine::MenuItemImage* buyButtons[ShopItemStatus::kCount + 1] =
        {};                                  // by item number; index 0 unused
    engine::MenuItem* rateButton = nullptr;  // null once touched or when rated
    engine::LabelTTF* rateLabel = nullptr;

private:
    /// The list row of item `n`: picture, icon, name and buy button.
    engine::MenuItem* shopRow(int n);
};
