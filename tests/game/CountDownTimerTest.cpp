// The Race clock on a headless screen: its full time by the permanent shop items, counting only
// while started, the ticks from 8 to 0, timeUp at 0 s, added time capped with its flash, and a
// stored time out of range.
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "HudFixture.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/Sprite.h"
#include "game/CountDownTimer.h"
#include "game/CountDownTimerDelegate.h"
#include "persistence/ShopItemStatus.h"

namespace {

// Each test puts a CountDownTimer on the fixture's screen, drives it by stepping the rig's frames
// or by setting its time, and compares the seconds left with the label, the bar's scale and the
// recorded sounds. The delegate is a counter kept in the fixture, so time-up calls add up over a
// whole test. The timer's children are told apart by what they are: the tick numbers are its
// labels other than timeLabel, and the flash is the child at z-order 3.
struct TimeUpCounter : CountDownTimerDelegate {
    void timeUp() override { ++calls; }
    int calls = 0;
};

class CountDownTimerTest : public HudFixture {
protected:
    // The shop items a test needs must be set before this call, because the clock's full time is
    // checked straight after it.
    CountDownTimer* addTimer() {
        CountDownTimer* timer = CountDownTimer::node();
        timer->delegate = &timeUps;
        screen->addChild(timer);
        return timer;
    }
    // The red second numbers on the clock now (every label but the clock's own).
    static std::vector<std::string> tickTexts(CountDownTimer* timer) {
        std::vector<std::string> texts;
        for (engine::Node* child : timer->children()) {
            auto* label = dynamic_cast<engine::LabelBMFont*>(child);
            if (label && label != timer->timeLabel) texts.push_back(label->string());
        }
        return texts;
    }
    static int flashes(CountDownTimer* timer) {
        // The flash has no field of its own, so z-order 3 is its only mark; another child placed
        // at that order would be counted too.
        int count = 0;
        for (engine::Node* child : timer->children()) count += child->zOrder() == 3;
        return count;
    }

    TimeUpCounter timeUps;
};

TEST_F(CountDownTimerTest, FullTimeGrowsWithThePermanentItemsOnly) {
    struct Case {
        std::vector<int> items;
        float seconds;
        const char* shown;
    };
    // The items' seconds add up: 600 + 5 + 10 + 15 + 30 = 660 for items 10 to 13 together, while
    // items 1 to 9 add nothing.
    const Case cases[] = {
        {{}, 600, "10:00"},
        {{10}, 605, "10:05"},
        {{11}, 610, "10:10"},
        {{12}, 615, "10:15"},
        {{13}, 630, "10:30"},
        {{10, 11, 12, 13}, 660, "11:00"},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9}, 600, "10:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        // Item states outlast a case, so all are cleared first; with item 10 left on, the case for
        // item 11 would give 615 instead of 610.
        for (int item = 1; item <= ShopItemStatus::kCount; ++item) ShopItemStatus::set(item, false);
        for (int item : c.items) ShopItemStatus::set(item, true);
        CountDownTimer* timer = addTimer();
        EXPECT_FLOAT_EQ(timer->secondsMax, c.seconds);
        EXPECT_FLOAT_EQ(timer->getSecondsLeft(), c.seconds);
        EXPECT_EQ(timer->timeLabel->string(), c.shown);
        EXPECT_FLOAT_EQ(timer->timeBar->scaleX(), 1.0f);
        timer->removeFromParent();
    }
}

TEST_F(CountDownTimerTest, CountsOnlyWhileStarted) {
    CountDownTimer* timer = addTimer();
    rig.step(60);
    EXPECT_FLOAT_EQ(timer->getSecondsLeft(), 600.0f);
    EXPECT_FALSE(timer->isCounting());

    timer->startTimer();
    rig.step(90);  // 1.5 s
    EXPECT_NEAR(timer->getSecondsLeft(), 598.5f, 1e-3);
    // The label and the bar use whole seconds rounded down: 598.5 s left shows 09:58 and a scale
    // of 598/600.
    EXPECT_EQ(timer->timeLabel->string(), "09:58");
    EXPECT_NEAR(timer->timeBar->scaleX(), 598.0f / 600.0f, 1e-6);

    timer->pauseTimer();
    rig.step(60);
    EXPECT_NEAR(timer->getSecondsLeft(), 598.5f, 1e-3);
    EXPECT_EQ(timer->timeLabel->string(), "09:58");
}

TEST_F(CountDownTimerTest, TicksFromEightToZeroThenReportsTimeUpEveryFrame) {
    CountDownTimer* timer = addTimer();
    // Starting above the tick range shows that neither setting the time nor the second at 10 makes
    // a sound.
    timer->setSecondsLeft(10.5f);
    EXPECT_EQ(timer->timeLabel->string(), "00:10");
    EXPECT_EQ(sounds("clockTick.mp3"), 0);
    timer->startTimer();

    std::set<std::string> seen;
    // The numbers are gathered on every frame because each stays on the clock only for a while;
    // the set drops the repeats.
    while (timeUps.calls == 0) {
        rig.step();
        for (const std::string& text : tickTexts(timer)) seen.insert(text);
    }
    // 9 is shown just under 10 s without a tick; 8 to 0 tick once each.
    EXPECT_EQ(seen, (std::set<std::string>{"0", "1", "2", "3", "4", "5", "6", "7", "8"}));
    EXPECT_EQ(sounds("clockTick.mp3"), 9);
    EXPECT_EQ(timer->timeLabel->string(), "00:00");
    EXPECT_FLOAT_EQ(timer->timeBar->scaleX(), 0.0f);

    rig.step(5);
    // The loop ended on the first call and each of the five frames adds another, 1 + 5 = 6, yet no
    // tick is played again.
    EXPECT_EQ(timeUps.calls, 6);
    EXPECT_EQ(sounds("clockTick.mp3"), 9);
    rig.step(90);  // the numbers rise, fade and go
    EXPECT_TRUE(tickTexts(timer).empty());
}

TEST_F(CountDownTimerTest, AddedTimeIsCappedAndFlashesTheBar) {
    struct Case {
        float left, added, expected;
    };
    const Case cases[] = {
        {2, 5, 7},       // a time-bonus gem with 2 s left
        {598, 30, 600},  // never beyond the full time
        {300, 0, 300},   // no bonus, but the flash all the same
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.left);
        CountDownTimer* timer = addTimer();
        timer->setSecondsLeft(c.left);
        // Read before the time is added, since the flash starts at the old bar's scale: with 2 s
        // left that is 2/600, not 7/600.
        const float barScale = timer->timeBar->scaleX();
        timer->addTime(c.added);
        EXPECT_FLOAT_EQ(timer->getSecondsLeft(), c.expected);
        ASSERT_EQ(flashes(timer), 1);
        for (engine::Node* child : timer->children()) {
            if (child->zOrder() != 3) continue;
            EXPECT_EQ(child->opacity(), 0);
            EXPECT_FLOAT_EQ(child->scaleX(), barScale);
        }
        // 20 frames are 0.33 s, inside the 0.6 s flash; the 30 after them bring it to 0.83 s, past
        // its end.
        rig.step(20);
        EXPECT_EQ(flashes(timer), 1);  // still fading in and out (0.6 s)
        rig.step(30);
        EXPECT_EQ(flashes(timer), 0);
        timer->removeFromParent();
    }
}

TEST_F(CountDownTimerTest, StoredTimeOutOfRangeIsKeptWithinTheClock) {
    CountDownTimer* timer = addTimer();
    const float cases[][2] = {{-5, 0}, {1e9f, 600}, {NAN, 0}, {42.5f, 42.5f}};
    for (const auto& c : cases) {
        timer->setSecondsLeft(c[0]);
        EXPECT_FLOAT_EQ(timer->getSecondsLeft(), c[1]);
        EXPECT_TRUE(std::isfinite(timer->timeBar->scaleX()));
    }
    // One log line for each of -5, 1e9 and NaN; 42.5 lies in range and logs nothing.
    EXPECT_EQ(engine::logCount("out of range"), 3);
}

}  // namespace
