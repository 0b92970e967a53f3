/*
 * Drives the achievement tracker through its game event methods with a null layer, so awards,
 * counters and storage are checked without a scene. An award sets a flag in itemStatus, writes it
 * to the store and moves nextPopupTime, the start in seconds of the last queued pop-up. The tests
 * read these public fields directly and preset counters to begin just below a threshold. The clock
 * is fixed at kNow, which makes pop-up times exact, and the fixture replaces the shared tracker
 * around each test.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <set>
#include <string>

#include "persistence/Achievement.h"
#include "persistence/GameClock.h"
#include "persistence/KoStorage.h"
#include "persistence/StoreTest.h"

namespace {

constexpr long kNow = 1766448000;  // 2025-12-23 00:00:00 UTC

// Numbers are padded to two digits, so type 3 gives "ACItem03Status". The spelling must match the
// tracker's own keys, or the storage checks would read a different entry.
std::string statusKey(int type) {
    char key[24];
    std::snprintf(key, sizeof key, "ACItem%02dStatus", type);
    return key;
}

// Slot 0 of itemStatus is skipped because achievement numbers start at 1.
std::set<int> earned(const Achievement& tracker) {
    std::set<int> numbers;
    for (int type = 1; type <= Achievement::kCount; ++type) {
        if (tracker.itemStatus[type]) numbers.insert(type);
    }
    return numbers;
}

}  // namespace

class AchievementTest : public StoreTest {
protected:
    void SetUp() override {
        // The base fixture goes first because a new tracker reads its saved state from the store.
        StoreTest::SetUp();
        GameClock::set(kNow);
        Achievement::purgeSharedManager();
        tracker = Achievement::sharedManager();
    }
    void TearDown() override {
        Achievement::purgeSharedManager();
        GameClock::useSystemTime();
        StoreTest::TearDown();
    }

    // Borrowed from the singleton. It must be fetched again after a purge, as
    // StateSurvivesARestart does.
    Achievement* tracker = nullptr;
};

TEST_F(AchievementTest, EveryRuleAwardsItsNumbers) {
    using Event = std::function<void(Achievement&)>;
    struct Case {
        const char* what;
        Event event;
        std::set<int> awarded;
    };
    auto levelEnd = [](int mode, int type, long level) {
        return [=](Achievement& a) { a.levelEndWithLayer(nullptr, mode, type, level); };
    };
    // The last argument is 0, so these rows test the totals of one move and leave tilesCleared
    // unchanged.
    auto move = [](int superGems, int bombs, int tiles) {
        return
            [=](Achievement& a) { a.scoreWithLayer(nullptr, 1, 1, 0, superGems, bombs, tiles, 0); };
    };
    // Presetting the running total lets one small group cross a threshold: 9997 + 3 = 10000 awards
    // 29, while 9996 + 3 = 9999 does not.
    auto group = [](long before, int combo, int tiles) {
        return [=](Achievement& a) {
            a.tilesCleared = before;
            a.scoreWithLayer(nullptr, 2, 3, combo, 0, 0, 0, tiles);
        };
    };
    // The counter holds the races before this one: 9 becomes 10 during the call and awards 10. A
    // Zen end does not earn race awards, so 99 before it gives just 24.
    auto gameEnd = [](int racesBefore, int mode, int items) {
        return [=](Achievement& a) {
            a.racesPlayed = racesBefore;
            a.gameEndWithLayer(nullptr, mode, items);
        };
    };
    // Gift counts are also those before the event, so 4 sent becomes 5 and awards 38.
    auto coins = [](long total, int sentBefore, bool sent, int receivedBefore, bool received) {
        return [=](Achievement& a) {
            a.coinsSent = sentBefore;
            a.coinsReceived = receivedBefore;
            a.coinsEarnedLayer(nullptr, total, sent, received);
        };
    };
    auto shop = [](int held) {
        return [=](Achievement& a) { a.shopItemBroughtWithLayer(nullptr, held); };
    };
    // Tiers follow different rules. Level, race, combo, coin and gift rows collect the lower tiers
    // too: combo 15 gives 25, 26 and 27. Super gem, bomb, tile and running-total rows give just
    // the highest tier reached, so 48 tiles give 22 without 20 or 21. Shop rows match exact
    // counts: 10 items give 34, 12 give nothing. Number 19 appears where super gems and bombs add
    // up to ten, as in 5 + 5 and 1 + 9.
    const Case cases[] = {
        {"Race level 1, Swap", levelEnd(1, 1, 1), {1}},
        {"Race level 9, Slide", levelEnd(1, 2, 9), {2}},
        {"Race level 10, Slide", levelEnd(1, 2, 10), {2, 5}},
        {"Race level 20, Tap", levelEnd(1, 3, 20), {3, 6, 9}},
        {"Race level 35, Swap", levelEnd(1, 1, 35), {1, 4, 7}},
        {"Zen level 20", levelEnd(2, 1, 20), {}},
        {"Race level 0", levelEnd(1, 1, 0), {}},
        {"unknown control type", levelEnd(1, 4, 20), {}},
        {"Race ends, no items, 9 played before", gameEnd(9, 1, 0), {24, 10}},
        {"Race ends with items, 8 played before", gameEnd(8, 1, 3), {}},
        {"Race ends, 49 played before", gameEnd(49, 1, 1), {10, 11}},
        {"Race ends, 99 played before", gameEnd(99, 1, 1), {10, 11, 12}},
        {"Zen ends, no items, 99 played before", gameEnd(99, 2, 0), {24}},
        {"leaderboard top", [](Achievement& a) { a.lbLoadedWithLayer(nullptr, 0); }, {13}},
        {"leaderboard third", [](Achievement& a) { a.lbLoadedWithLayer(nullptr, 2); }, {14}},
        {"9999 coins", coins(9999, 0, false, 0, false), {}},
        {"10000 coins", coins(10000, 0, false, 0, false), {36}},
        {"1000000 coins", coins(1000000, 0, false, 0, false), {36, 37}},
        {"fifth gift sent", coins(0, 4, true, 0, false), {38}},
        {"fourth gift sent", coins(0, 3, true, 0, false), {}},
        {"50th gift sent", coins(0, 49, true, 0, false), {38, 39}},
        {"100th gift sent", coins(0, 99, true, 0, false), {38, 39, 40}},
        {"first gift accepted", coins(0, 0, false, 0, true), {41}},
        {"25th gift accepted", coins(0, 0, false, 24, true), {41, 42}},
        {"50th gift accepted with many coins", coins(20000, 0, false, 49, true), {36, 41, 42, 43}},
        {"1 super gem", move(1, 0, 3), {}},
        {"2 super gems", move(2, 0, 6), {15}},
        {"4 super gems", move(4, 0, 12), {15}},
        {"5 super gems", move(5, 0, 15), {16}},
        {"2 bombs", move(0, 2, 6), {17}},
        {"5 bombs", move(0, 5, 15), {18}},
        {"5 and 5", move(5, 5, 40), {16, 18, 19, 21}},
        {"1 super gem and 9 bombs", move(1, 9, 30), {18, 19, 20}},
        {"15 tiles", move(0, 0, 15), {}},
        {"16 tiles", move(0, 0, 16), {20}},
        {"31 tiles", move(0, 0, 31), {20}},
        {"32 tiles", move(0, 0, 32), {21}},
        {"47 tiles", move(0, 0, 47), {21}},
        {"48 tiles", move(0, 0, 48), {22}},
        {"63 tiles", move(0, 0, 63), {22}},
        {"64 tiles", move(0, 0, 64), {23}},
        {"combo 4", group(0, 4, 3), {}},
        {"combo 5", group(0, 5, 3), {25}},
        {"combo 10", group(0, 10, 3), {25, 26}},
        {"combo 15", group(0, 15, 3), {25, 26, 27}},
        {"combo 20", group(0, 20, 3), {25, 26, 27, 28}},
        {"tiles reach 9999", group(9996, 1, 3), {}},
        {"tiles pass 9999", group(9997, 1, 3), {29}},
        {"tiles pass 99999", group(99997, 1, 3), {30}},
        {"tiles pass 999999", group(999997, 1, 3), {31}},
        {"first item", shop(1), {32}},
        {"second item", shop(2), {}},
        {"fifth item", shop(5), {33}},
        {"tenth item", shop(10), {34}},
        {"twelfth item", shop(12), {}},
        {"all items", shop(13), {35}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An award left over from the previous row would otherwise appear in this row's set.
        tracker->reset();
        c.event(*tracker);
        EXPECT_EQ(earned(*tracker), c.awarded);
        // The store is read as well as the array: an award has to be persisted by the event
        // itself, without the test calling save().
        for (int type : c.awarded) {
            EXPECT_TRUE(KoStorage::sharedManager()->getBoolForKey(statusKey(type))) << type;
        }
    }
}

// A tier passed over by a bigger move can still be earned later: 5 super gems award 16 alone, then
// a move with 3 adds 15.
TEST_F(AchievementTest, LowerTiersStayOpenAfterAHigherOne) {
    tracker->scoreWithLayer(nullptr, 1, 1, 0, 5, 0, 0, 0);
    EXPECT_EQ(earned(*tracker), std::set<int>{16});
    tracker->scoreWithLayer(nullptr, 1, 1, 0, 3, 0, 0, 0);
    EXPECT_EQ(earned(*tracker), (std::set<int>{15, 16}));

    tracker->scoreWithLayer(nullptr, 1, 1, 5, 0, 0, 0, 10000);
    EXPECT_TRUE(tracker->itemStatus[29]);
    // These groups add 8999 * 10 = 89990 to the 10000 already counted, which gives 99990, still
    // below the next tier. One more group of 10 makes 100000 and awards 30.
    for (int i = 0; i < 8999; ++i) tracker->scoreWithLayer(nullptr, 1, 1, 1, 0, 0, 0, 10);
    EXPECT_EQ(tracker->tilesCleared, 99990);
    EXPECT_FALSE(tracker->itemStatus[30]);
    tracker->scoreWithLayer(nullptr, 1, 1, 1, 0, 0, 0, 10);
    EXPECT_TRUE(tracker->itemStatus[30]);
}

// The first pop-up starts at once because nextPopupTime is still 0. The clock stands still, so the
// others go seven seconds after the one queued before them.
TEST_F(AchievementTest, PopupsEarnedTogetherStartSevenSecondsApart) {
    std::vector<long> starts;
    for (int type : {3, 6, 9}) {
        tracker->recordStatusAndPopUpWithLayer(nullptr, type);
        starts.push_back(tracker->nextPopupTime - kNow);
    }
    EXPECT_EQ(starts, (std::vector<long>{0, 7, 14}));

    // The same three through the level-end rule, on a fresh tracker.
    tracker->reset();
    // A queue time left at kNow + 14 would make the next three start at 21, 28 and 35 seconds.
    tracker->nextPopupTime = 0;
    tracker->levelEndWithLayer(nullptr, 1, 3, 20);
    EXPECT_EQ(tracker->nextPopupTime, kNow + 14);
}

TEST_F(AchievementTest, PopupDelayFollowsTheLastQueuedOne) {
    struct Case {
        long after;        // seconds after the first pop-up's start
        long startsAfter;  // when the second one starts, from the first's start
    };
    // The delay is the previous start + 7 - now. At 8 s it is -1 and at 9 s it is -2, and the
    // recorded start stays at 7. At 10 s it is -3, and the start becomes the current time, 10. The
    // recorded value matters for what follows: a third pop-up queued at 9 s would start at 14, not
    // 16.
    const Case cases[] = {
        {0, 7},   {5, 7},     {7, 7}, {8, 7} /* delay -1: at once */, {9, 7} /* delay -2 */,
        {10, 10}, {100, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.after);
        tracker->reset();
        tracker->nextPopupTime = 0;
        GameClock::set(kNow);
        tracker->recordStatusAndPopUpWithLayer(nullptr, 1);
        ASSERT_EQ(tracker->nextPopupTime, kNow);
        GameClock::set(kNow + c.after);
        tracker->recordStatusAndPopUpWithLayer(nullptr, 2);
        EXPECT_EQ(tracker->nextPopupTime, kNow + c.startsAfter);
    }
}

TEST_F(AchievementTest, AnAchievementIsRecordedOnce) {
    tracker->lbLoadedWithLayer(nullptr, 0);
    ASSERT_EQ(tracker->nextPopupTime, kNow);
    // The flag is cleared in the store while the tracker keeps its own copy set. If the second
    // call recorded 13 again, the store would turn true and the queue time would move to kNow + 7.
    KoStorage::sharedManager()->setBoolForKey(false, statusKey(13));  // to see any rewrite
    GameClock::set(kNow + 3);
    tracker->lbLoadedWithLayer(nullptr, 0);
    EXPECT_EQ(tracker->nextPopupTime, kNow);  // no second pop-up queued
    EXPECT_FALSE(KoStorage::sharedManager()->getBoolForKey(statusKey(13)));
}

TEST_F(AchievementTest, StateSurvivesARestart) {
    // Eight races become 9 and then 10. The second end also has no items, so one call earns both
    // awards.
    tracker->racesPlayed = 8;
    tracker->gameEndWithLayer(nullptr, 1, 2);  // saves nothing: no award
    tracker->gameEndWithLayer(nullptr, 1, 0);  // awards 24 and 10, and saves
    tracker->tilesCleared = 3000000000L;       // stored as its low 32 bits
    tracker->coinsSent = 6;
    tracker->coinsReceived = 2;
    // Fields assigned directly bypass the event methods, so they need an explicit save before the
    // store is reopened.
    tracker->save();
    reopen();
    // Dropping the tracker makes the next sharedManager() call build one from the reopened store.
    Achievement::purgeSharedManager();
    Achievement* loaded = Achievement::sharedManager();
    EXPECT_EQ(earned(*loaded), (std::set<int>{10, 24}));
    EXPECT_EQ(loaded->racesPlayed, 10);
    // 3000000000 - 4294967296 = -1294967296: the stored 32 bits are read back as a signed number
    // and widened to long.
    EXPECT_EQ(loaded->tilesCleared, -1294967296L);
    EXPECT_EQ(loaded->coinsSent, 6);
    EXPECT_EQ(loaded->coinsReceived, 2);
    // The queue time does not outlive the tracker, so pop-ups after a restart do not wait for the
    // old queue.
    EXPECT_EQ(loaded->nextPopupTime, 0);
    loaded->gameEndWithLayer(nullptr, 1, 1);
    EXPECT_EQ(loaded->racesPlayed, 11);
}
