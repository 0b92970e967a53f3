// The shop by touch: which buy buttons are buyable, sold or greyed for the coins and items
// held, what a purchase leaves in the store and the profile, the achievements for the items
// held, buy buttons outside the list's window and under a dragging finger, and the free-coins
// offer with the host's rating report.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "common/KoString.h"
#include "engine/controls/MenuItemImage.h"
#include "engine/controls/ScrollList.h"
#include "engine/render/LabelTTF.h"
#include "engine/render/Sprite.h"
#include "engine/sound/SoundEngine.h"
#include "engine/storage/UserDefaults.h"
#include "game/CoinsCounter.h"
#include "host/HostBridge.h"
#include "persistence/Achievement.h"
#include "persistence/ConfigurationsLoader.h"
#include "persistence/Player.h"
#include "persistence/ShopItemStatus.h"
#include "platform/host/DesktopHost.h"
#include "screens/ShopScene.h"
#include "shell/MainMenu.h"
#include "support/ScreenTest.h"

namespace {

// The desktop host as headless runs use it; it can also leave the rating unreported.
class RecordingHost : public DesktopHost {
public:
    explicit RecordingHost(std::string socialDir) : DesktopHost(config(std::move(socialDir))) {}
    void rateApp() override {
        ++rateCalls;
        if (reportsRating) DesktopHost::rateApp();
    }
    int rateCalls = 0;
    bool reportsRating = true;

private:
    static DesktopHostConfig config(std::string socialDir) {
        DesktopHostConfig config;
        config.socialDirectory = std::move(socialDir);
        return config;
    }
};

std::string itemKey(int n) {
    return KoString::stringWithFormat("SHItem%02dStatus", n);
}

// How a buy button looks: 'b' buyable, 's' sold, 'g' greyed and disabled, '?' anything else.
char lookOf(engine::MenuItemImage* button) {
    const auto* normal = dynamic_cast<engine::Sprite*>(button->normalImage());
    const bool grey = button->color() == engine::Color3B{128, 128, 128};
    if (showsPicture(normal, "sh_btnSold.png") && !button->isEnabled()) return 's';
    if (!showsPicture(normal, "sh_btnBuy.png")) return '?';
    if (grey && !button->isEnabled()) return 'g';
    if (!grey && button->isEnabled()) return 'b';
    return '?';
}

class ShopSceneTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        setHost(&host_);
        ASSERT_GT(launchToMainMenu(), 0);
    }

    // Opens the shop with `coins` and the items `held` stored as bought.
    ShopScene* openShop(int coins, const std::vector<int>& held) {
        Player::sharedPlayer()->coins = coins;
        for (int n : held) ShopItemStatus::set(n, true);
        rig.director().replaceScene(ShopScene::scene());
        rig.step();
        return runningScreen<ShopScene>();
    }
    static std::string looks(ShopScene* shop) {
        std::string all;
        for (int n = 1; n <= ShopItemStatus::kCount; ++n) all += lookOf(shop->buyButtons[n]);
        return all;
    }
    // The list, and a buy button's drawn centre in the shop's design frame.
    static engine::ScrollList* list(ShopScene* shop) {
        return HeadlessRig::findChild<engine::ScrollList>(shop);
    }
    static engine::Point inFrame(ShopScene* shop, const engine::Node* node) {
        return shop->convertToNodeSpace(drawnCentre(node));
    }
    void buy(ShopScene* shop, int n) { press(shop->buyButtons[n]); }

    RecordingHost host_{rig.dataDir() + "/social"};
};

struct RuleCase {
    const char* name;
    int coins;
    std::vector<int> held;  // stored as bought before the shop opens
    std::vector<int> buys;  // buy buttons touched in order
    const char* looks;      // items 1 to 13 afterwards
};

const RuleCase kRules[] = {
    {"no coins greys every unbought item", 0, {}, {}, "ggggggggggggg"},
    {"some too dear", 700, {}, {}, "bgbbgbbbggggg"},
    {"buying the only affordable item greys the rest, keeps sold",
     350,
     {9},
     {1},
     "sggggggg"
     "sgggg"},
    {"after a Race game over: one-game items buyable again",
     1000,
     {9, 10, 11, 12, 13},
     {},
     "bbbbbbbb"
     "sssss"},
};

TEST_F(ShopSceneTest, BuyButtonsFollowTheCoinsAndTheItemsHeld) {
    for (const RuleCase& c : kRules) {
        SCOPED_TRACE(c.name);
        for (int n = 1; n <= ShopItemStatus::kCount; ++n) {
            ShopItemStatus::set(n, false);
        }
        ShopScene* shop = openShop(c.coins, c.held);
        ASSERT_NE(shop, nullptr);
        for (int n : c.buys) buy(shop, n);
        EXPECT_EQ(looks(shop), c.looks);
    }
}

TEST_F(ShopSceneTest, APurchaseIsStoredAndShown) {
    ShopScene* shop = openShop(1000, {});
    ASSERT_NE(shop, nullptr);
    const int cost = ConfigurationsLoader::sharedConfigurationsLoader()->getShopItemCost(3);
    ASSERT_GT(cost, 0);
    engine::SoundEngine::shared()->clearRecord();
    buy(shop, 3);
    EXPECT_EQ(engine::SoundEngine::shared()->recordCount("effect Select.mp3"), 1);
    EXPECT_EQ(lookOf(shop->buyButtons[3]), 's');
    EXPECT_EQ(shop->coinsCounter->getCoins(), 1000 - cost);

    // What another connection to the store file sees: committed by the purchase.
    engine::UserDefaults second;
    ASSERT_TRUE(second.open(rig.dataDir()));
    EXPECT_TRUE(second.getBool(itemKey(3), false));
    EXPECT_EQ(second.getInt("coins", -1), 1000 - cost);
    second.close();

    // A fresh load of the profile keeps the coins: the check value was saved with them.
    Player::purgeSharedPlayer();
    EXPECT_EQ(Player::sharedPlayer()->coins, 1000 - cost);
}

struct AwardCase {
    std::vector<int> heldBefore;    // from earlier visits
    std::vector<int> buys;          // in order
    std::vector<int> awardedAfter;  // achievements 32 to 35 earned after each buy, by number
};

TEST_F(ShopSceneTest, ItemsHeldAfterAPurchaseEarnTheirAchievements) {
    const AwardCase cases[] = {
        {{}, {1, 3}, {32, 32}},          // one item: 32; two: nothing more
        {{9, 10, 11}, {1, 3}, {0, 33}},  // four: nothing; five with earlier ones: 33
    };
    for (const AwardCase& c : cases) {
        SCOPED_TRACE(c.heldBefore.size());
        Achievement* tracker = Achievement::sharedManager();
        tracker->reset();
        tracker->save();
        for (int n = 1; n <= ShopItemStatus::kCount; ++n) {
            ShopItemStatus::set(n, false);
        }
        ShopScene* shop = openShop(100000, c.heldBefore);
        ASSERT_NE(shop, nullptr);
        std::vector<int> earned;
        for (int n : c.buys) {
            buy(shop, n);
            int highest = 0;
            for (int a = 32; a <= 35; ++a) {
                if (tracker->itemStatus[a]) highest = a;
            }
            earned.push_back(highest);
        }
        EXPECT_EQ(earned, c.awardedAfter);
        EXPECT_FALSE(tracker->itemStatus[34]);
    }
}

TEST_F(ShopSceneTest, AButtonOutsideTheWindowTakesNoTouch) {
    ShopScene* shop = openShop(100000, {});
    ASSERT_NE(shop, nullptr);
    engine::ScrollList* items = list(shop);
    const engine::Rect window = items->visibleWindow();
    // Scroll item 1's button just above the window's top: drawn nowhere, but on screen and
    // clear of the back button.
    const float above = window.maxY() + 12.0f - inFrame(shop, shop->buyButtons[1]).y;
    items->setPosition(items->position().x, items->position().y + above);
    const engine::Point hidden = inFrame(shop, shop->buyButtons[1]);
    ASSERT_GT(hidden.y, window.maxY());
    ASSERT_FALSE(findImageItem(shop, "sh_btnBack.png")->boundingBox().contains(hidden));
    press(shop->buyButtons[1]);
    EXPECT_FALSE(ShopItemStatus::isOn(1));
    EXPECT_EQ(Player::sharedPlayer()->coins, 100000);
}

TEST_F(ShopSceneTest, ADragScrollsAndBuysNothingUntilItReachesTheLastItem) {
    ShopScene* shop = openShop(100000, {});
    ASSERT_NE(shop, nullptr);
    engine::ScrollList* items = list(shop);
    const float startY = items->position().y;
    // A drag that starts on a buy button scrolls the list and presses nothing.
    const engine::Point start = drawnCentre(shop->buyButtons[2]);
    drag(start, {start.x, start.y + 60});
    EXPECT_GT(items->position().y, startY);
    for (int n = 1; n <= ShopItemStatus::kCount; ++n) {
        EXPECT_FALSE(ShopItemStatus::isOn(n)) << n;
    }
    EXPECT_EQ(Player::sharedPlayer()->coins, 100000);

    // Drags up until the list stops: item 13 comes into the window and takes a touch.
    const engine::Point middle = drawnCentre(items->parent());
    for (int i = 0; i < 20; ++i) drag(middle, {middle.x, middle.y + 150}, 5);
    rig.stepSeconds(2.0f);  // the glide settles
    const engine::Point last = inFrame(shop, shop->buyButtons[13]);
    EXPECT_TRUE(items->visibleWindow().contains(last));
    buy(shop, 13);
    EXPECT_TRUE(ShopItemStatus::isOn(13));
    EXPECT_EQ(lookOf(shop->buyButtons[13]), 's');
}

TEST_F(ShopSceneTest, NoFreeCoinsOfferOnceRated) {
    Player::sharedPlayer()->isGameRated = true;
    ShopScene* shop = openShop(0, {});
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->rateButton, nullptr);
    EXPECT_EQ(shop->rateLabel, nullptr);
    EXPECT_EQ(findImageItem(shop, "ac_icon38.png"), nullptr);
}

TEST_F(ShopSceneTest, FreeCoinsAreAskedForOnceAndPaidOnceByTheHostsReport) {
    ShopScene* shop = openShop(500, {});
    ASSERT_NE(shop, nullptr);
    engine::MenuItem* offer = shop->rateButton;
    engine::LabelTTF* caption = shop->rateLabel;
    ASSERT_NE(offer, nullptr);
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->string(), "Free coins");
    EXPECT_GT(caption->numberOfRunningActions(), 0);  // pulsing

    press(offer);
    EXPECT_EQ(host_.rateCalls, 1);
    EXPECT_EQ(host_.requestedPages().size(), 1u);
    EXPECT_FALSE(offer->isVisible());
    EXPECT_FALSE(caption->isVisible());
    EXPECT_EQ(caption->numberOfRunningActions(), 0);
    EXPECT_EQ(shop->rateButton, nullptr);
    press(offer);  // hidden: takes no touch
    EXPECT_EQ(host_.rateCalls, 1);

    // The report was paid on a frame: once, saved, and the open shop's display left alone.
    Player* player = Player::sharedPlayer();
    EXPECT_TRUE(player->isGameRated);
    EXPECT_EQ(player->coins, 500 + kRatingRewardCoins);
    EXPECT_EQ(shop->coinsCounter->getCoins(), 500);
    engine::UserDefaults second;
    ASSERT_TRUE(second.open(rig.dataDir()));
    EXPECT_EQ(second.getInt("coins", -1), 500 + kRatingRewardCoins);
    EXPECT_TRUE(second.getBool("isGameRated", false));
    second.close();

    ShopScene* again = openShop(player->coins, {});
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->rateButton, nullptr);
}

TEST_F(ShopSceneTest, ARatingReportedFromAnotherThreadDuringAPurchaseLosesNoCoins) {
    host_.reportsRating = false;
    ShopScene* shop = openShop(1000, {});
    ASSERT_NE(shop, nullptr);
    press(shop->rateButton);
    EXPECT_EQ(host_.rateCalls, 1);
    EXPECT_EQ(Player::sharedPlayer()->coins, 1000);  // nothing paid without a report

    const int cost = ConfigurationsLoader::sharedConfigurationsLoader()->getShopItemCost(1);
    std::thread reporter([] { hostAppRated(); });
    buy(shop, 1);
    reporter.join();
    rig.step();
    EXPECT_EQ(Player::sharedPlayer()->coins, 1000 - cost + kRatingRewardCoins);
    Player::purgeSharedPlayer();
    EXPECT_EQ(Player::sharedPlayer()->coins, 1000 - cost + kRatingRewardCoins);
}

}  // namespace
