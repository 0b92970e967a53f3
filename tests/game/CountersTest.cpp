// The game screen's counters on a headless screen: the score rolling toward its value, the tile
// bar's merges and n x n payments, the coins' rolling with its sound, and the progress bar's
// clamped slide.
#include <cmath>
#include <limits>
#include <vector>

#include "HudFixture.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/Sprite.h"
#include "game/CoinsCounter.h"
#include "game/ProgressBar.h"
#include "game/ScoreCounter.h"

namespace {

// The tests put a ScoreCounter, CoinsCounter or ProgressBar on the fixture's screen, set a value
// and step frames until the shown value has followed it. Timing is checked in frames of 1/60 s,
// mostly just before and just after a change is due. The tile bar's payments reach a recorder in
// the fixture through the counter's delegate, so a test that runs several counters clears it
// between them. Sprites that a counter will drop are held in a RefPtr, so that they can still be
// inspected once they have left the screen.
struct CoinRecorder : ScoreCounterDelegate {
    void addCoins(int32_t n) override { paid.push_back(n); }
    std::vector<int32_t> paid;
};

class CountersTest : public HudFixture {
protected:
    // Every score counter made here pays into the same recorder, in the order in which its slots
    // retire.
    ScoreCounter* addScoreCounter() {
        ScoreCounter* counter = ScoreCounter::node();
        counter->delegate = &coins;
        screen->addChild(counter);
        return counter;
    }
    // Steps frames until `done` holds, at most `limit`; answers the frames stepped.
    template <class Done>
    int framesUntil(Done done, int limit) {
        int frames = 0;
        while (!done() && frames < limit) {
            rig.step();
            ++frames;
        }
        return frames;
    }

    CoinRecorder coins;
};

TEST_F(CountersTest, ScoreJumpsThenCountsBy21ThenBy1ThenSlowly) {
    ScoreCounter* counter = addScoreCounter();
    EXPECT_EQ(counter->scoreLabel->string(), "0");
    EXPECT_FLOAT_EQ(counter->scoreLabel->scaleX(), 0.9f);

    counter->setScore(10000);
    EXPECT_EQ(counter->getScore(), 10000);
    std::vector<int64_t> shown{0};  // every value the label took
    std::vector<int> frameOf{0};    // the frame it was taken on
    // The limit of 600 frames ends the loop if the score never arrives; the check after it then
    // fails instead of the test hanging.
    for (int frame = 1; frame <= 600 && counter->displayedScore != 10000; ++frame) {
        rig.step();
        // Only changes are recorded, so shown[i] and frameOf[i] give a value and the frame on
        // which it first appeared.
        if (shown.empty() || shown.back() != counter->displayedScore) {
            shown.push_back(counter->displayedScore);
            frameOf.push_back(frame);
        }
        if (shown.size() == 2) {
            EXPECT_FLOAT_EQ(counter->scoreLabel->scaleX(), 0.9f) << "a jump keeps the scale";
        }
    }
    ASSERT_EQ(shown.back(), 10000);
    // The first step jumps to 500 below the target, so a large score takes no longer to count than
    // a small one.
    EXPECT_EQ(shown[1], 9500);
    EXPECT_EQ(frameOf[1], 2) << "one step per 32 ms: every second frame";
    for (std::size_t i = 2; i < shown.size(); ++i) {
        const int64_t gapBefore = 10000 - shown[i - 1];
        SCOPED_TRACE(testing::Message() << "from " << shown[i - 1]);
        // From 9500 the gap is 500: 22 steps of 21 bring it to 38, since a gap of 59 is still
        // above 50, and single steps finish it. At two frames a step, and about 12 for each of the
        // last six, that is near 180 frames.
        EXPECT_EQ(shown[i] - shown[i - 1], gapBefore > 50 ? 21 : 1);
        if (gapBefore <= 6) {
            // Each slow step gathers 0.1 s from the dt of the counting frames (every second
            // frame), so it comes about 12 frames after the one before.
            EXPECT_GE(frameOf[i] - frameOf[i - 1], 11);
            EXPECT_LE(frameOf[i] - frameOf[i - 1], 14);
        } else {
            EXPECT_EQ(frameOf[i] - frameOf[i - 1], 2);
        }
    }
    EXPECT_LT(frameOf.back(), 4 * 60) << "counting 10,000 takes a few seconds";
    EXPECT_EQ(counter->scoreLabel->string(), "10,000");
    EXPECT_FLOAT_EQ(counter->scoreLabel->scaleX(), 1.0f);
    rig.step(2);
    // The update unschedules itself once the value is reached, so a resting counter costs no work
    // per frame.
    EXPECT_FALSE(counter->isScheduled(&ScoreCounter::updateScore));
}

TEST_F(CountersTest, ALowerScoreShowsAtTheNextStepAndTheBarsNeverMoveIn) {
    ScoreCounter* counter = addScoreCounter();
    const float startRight = counter->rightBar->position().x;
    EXPECT_FLOAT_EQ(counter->leftBar->position().x, -startRight);
    // Each side bar stands 10 beyond half the label's width, the left one mirroring the right.
    EXPECT_FLOAT_EQ(startRight, counter->labelWidth * 0.5f + 10.0f);

    counter->setScore(1234567);
    rig.step(2);
    // 1,234,567 - 500 = 1,234,067: the jump comes on the second frame, as one step takes 32 ms.
    EXPECT_EQ(counter->scoreLabel->string(), "1,234,067");
    const float wide = counter->scoreLabel->contentSize().width;
    EXPECT_FLOAT_EQ(counter->labelWidth, wide);
    EXPECT_FLOAT_EQ(counter->rightBar->position().x, wide * 0.5f + 10.0f);
    EXPECT_FLOAT_EQ(counter->leftBar->position().x, -(wide * 0.5f) - 10.0f);
    EXPECT_GT(counter->rightBar->position().x, startRight);

    // A score below the shown one is not counted down; the label takes it in a single step.
    counter->setScore(12);
    rig.step(2);
    EXPECT_EQ(counter->displayedScore, 12);
    EXPECT_EQ(counter->scoreLabel->string(), "12");
    // The bars keep the place the wider number gave them, although "12" needs far less room.
    EXPECT_FLOAT_EQ(counter->rightBar->position().x, wide * 0.5f + 10.0f);
}

TEST_F(CountersTest, RepeatedGroupsShareASlotThatPaysItsCountSquared) {
    ScoreCounter* counter = addScoreCounter();
    for (int i = 0; i < 3; ++i) counter->addTileWithType(2);
    ASSERT_EQ(counter->tileCount, 1);
    EXPECT_EQ(counter->tileTypes[0], 2);
    EXPECT_EQ(counter->tileCounts[0], 3);
    // The references keep both sprites alive after the blink, when the counter has let them go and
    // their parents are checked.
    engine::RefPtr<engine::Sprite> left(counter->leftTiles[0]), right(counter->rightTiles[0]);
    ASSERT_EQ(left->parent(), counter->leftBar);
    ASSERT_EQ(right->parent(), counter->rightBar);
    // A tile is scaled to 40 wide and then to 0.8 of that, and the repeated group has added 0.2: a
    // picture 40 wide would stand at 0.8 + 0.2 = 1.0.
    const float base = 40.0f / left->contentSize().width * 0.8f;
    EXPECT_NEAR(left->scaleX(), base + 0.2f, 1e-5);
    EXPECT_NEAR(right->scaleY(), base + 0.2f, 1e-5);
    EXPECT_NEAR(left->boundingBox().size.width, 40.0f * 0.8f + 0.2f * left->contentSize().width,
                1e-3);
    EXPECT_EQ(left->position(), engine::Point(-16, 0));
    EXPECT_EQ(right->position(), engine::Point(16, 0));

    rig.step(70);  // 1.17 s: not yet idle long enough
    EXPECT_TRUE(coins.paid.empty());
    // 74 frames are 1.23 s, just past the 1.2 s of idleness, and the three groups pay 3 x 3 = 9.
    rig.step(4);
    EXPECT_EQ(coins.paid, std::vector<int32_t>{9});
    // The type turns to -1 as soon as the slot pays, while its sprites are still blinking; the
    // hole itself is closed by a later bar step.
    EXPECT_EQ(counter->tileTypes[0], -1);
    rig.step(0.84f * 60 + 2);  // the blink is over
    EXPECT_EQ(left->parent(), nullptr);
    EXPECT_EQ(right->parent(), nullptr);
}

TEST_F(CountersTest, TheBarRetiresClosesHolesAndMergesInTurn) {
    struct Case {
        const char* name;
        std::vector<int> types;     // the groups, in order
        std::vector<int32_t> paid;  // the payments, in order
        int steps;                  // bar steps until it is empty
    };
    std::vector<int> fourteen(14, 3);
    const Case cases[] = {
        // Types 0, 1, 0: slot 0 (count 2) pays 4, the hole closes, slot 1 pays 1, the hole goes.
        {"0 1 0", {0, 1, 0}, {4, 1}, 4},
        // A 14th group opens a second slot, which merges into the first (its hole then goes):
        // 14 pay 196, and the last hole goes.
        {"14 of one type", fourteen, {196}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        coins.paid.clear();
        ScoreCounter* counter = addScoreCounter();
        for (int type : c.types) counter->addTileWithType(type);
        if (c.types.size() == 14) {
            // A slot holds at most 13 groups, so the 14th opens another even though its type is
            // the same.
            ASSERT_EQ(counter->tileCount, 2);
            EXPECT_EQ(counter->tileCounts[0], 13);
            EXPECT_EQ(counter->tileCounts[1], 1);
            // Slots stand 32 apart starting at 16, so slot 1 is at 16 + 32 = 48.
            EXPECT_EQ(counter->rightTiles[1]->position(), engine::Point(48, 0));
        }
        // One step per 1.2 s of idleness, for at most five slots.
        for (int step = 0; step < c.steps; ++step) rig.step(73);
        EXPECT_EQ(coins.paid, c.paid);
        EXPECT_EQ(counter->tileCount, 0);
        // The update needs one more frame to find the bar empty and unschedule itself.
        rig.step();
        EXPECT_FALSE(counter->isScheduled(&ScoreCounter::updateTileBar));
        EXPECT_EQ(counter->leftBar->childrenCount(), 0u);
        counter->removeFromParent();
    }
}

TEST_F(CountersTest, TheClosingHoleSlidesTheLaterSlotsDown) {
    ScoreCounter* counter = addScoreCounter();
    counter->addTileWithType(0);
    counter->addTileWithType(1);
    engine::RefPtr<engine::Sprite> second(counter->leftTiles[1]);
    rig.step(73);  // slot 0 retires
    ASSERT_EQ(coins.paid, std::vector<int32_t>{1});
    rig.step(73);  // the hole closes: slot 1 bounces into slot 0
    EXPECT_EQ(counter->tileCount, 1);
    EXPECT_EQ(counter->tileTypes[0], 1);
    // The same sprite moves down with its slot; no new one is made for it.
    EXPECT_EQ(counter->leftTiles[0], second.get());
    rig.step(0.84f * 60 + 1);
    EXPECT_NEAR(second->position().x, -16.0f, 1e-3);
}

TEST_F(CountersTest, TheBarSpeedsUpWithItsLength) {
    struct Case {
        int slots;
        float idle, step;  // seconds
    };
    // The blink or slide takes 0.7 of the idle time: 1.2 gives 0.84, 1.0 gives 0.7 and 0.5 gives
    // 0.35.
    const Case cases[] = {{5, 1.2f, 0.84f}, {6, 1.0f, 0.7f}, {11, 0.5f, 0.35f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slots);
        coins.paid.clear();
        ScoreCounter* counter = addScoreCounter();
        // Full slots of alternating types: each later group of a type opens a new slot.
        for (int slot = 0; slot < c.slots; ++slot)
            for (int group = 0; group < 13; ++group) counter->addTileWithType(slot % 2);
        ASSERT_EQ(counter->tileCount, c.slots);
        engine::RefPtr<engine::Sprite> first(counter->leftTiles[0]);

        const int idleFrames = static_cast<int>(std::lround(c.idle * 60));
        // No frame passes while the groups are added, so the idle time runs from here. The payment
        // must fall between two frames before its due time and one after it.
        rig.step(idleFrames - 2);
        EXPECT_TRUE(coins.paid.empty());
        rig.step(3);
        // A full slot pays 13 x 13 = 169.
        EXPECT_EQ(coins.paid, std::vector<int32_t>{169});
        const int stepFrames = static_cast<int>(std::lround(c.step * 60));
        // The same narrow window checks the blink: for five slots, 0.84 s rounds to 50 frames, so
        // the sprite is still there after 47 more and gone after 51.
        rig.step(stepFrames - 3);
        EXPECT_NE(first->parent(), nullptr) << "still blinking";
        rig.step(4);
        EXPECT_EQ(first->parent(), nullptr);
        counter->removeFromParent();
    }
}

TEST_F(CountersTest, AFullBarTakesNoNewSlotAndBadTypesAreRefused) {
    ScoreCounter* counter = addScoreCounter();
    for (int slot = 0; slot < ScoreCounter::kMaxTiles; ++slot)
        for (int group = 0; group < 13; ++group) counter->addTileWithType(slot % 2);
    ASSERT_EQ(counter->tileCount, ScoreCounter::kMaxTiles);
    // No slot holds type 5 and there is no room for another, so the group is dropped without
    // touching the bar.
    counter->addTileWithType(5);
    EXPECT_EQ(counter->tileCount, ScoreCounter::kMaxTiles);
    EXPECT_EQ(counter->leftBar->childrenCount(), std::size_t(ScoreCounter::kMaxTiles));

    counter->addTileWithType(-1);
    EXPECT_EQ(engine::logCount("ScoreCounter: no tile for gem type -1"), 1);
    EXPECT_EQ(counter->tileCount, ScoreCounter::kMaxTiles);
}

TEST_F(CountersTest, ATilePictureWithoutAFrameKeepsAFiniteScale) {
    ScoreCounter* counter = addScoreCounter();
    counter->addTileWithType(40);  // "gp_gem41.png" is no frame of the sheet: an empty picture
    ASSERT_EQ(counter->tileCount, 1);
    EXPECT_EQ(counter->leftTiles[0]->contentSize().width, 0.0f);
    // Fitting a picture of width 0 to 40 would divide by zero, so the fit is left out and only the
    // factor 0.8 remains.
    EXPECT_FLOAT_EQ(counter->leftTiles[0]->scaleX(), 0.8f);
    EXPECT_FLOAT_EQ(counter->rightTiles[0]->scaleY(), 0.8f);
}

TEST_F(CountersTest, AFirstCoinValueShowsAtOnceLaterOnesRollWithASoundEach) {
    CoinsCounter* counter = CoinsCounter::node();
    screen->addChild(counter);
    EXPECT_EQ(counter->coinsLabel->string(), "0");
    EXPECT_EQ(counter->plate, nullptr);

    // The first value counts as the starting balance: it appears without rolling, sound or glow.
    counter->setCoins(120);
    EXPECT_EQ(counter->coinsLabel->string(), "120");
    rig.step(30);
    EXPECT_EQ(sounds("effect Coin.mp3"), 0);
    EXPECT_EQ(counter->glow->opacity(), 0);

    counter->setCoins(125);
    EXPECT_EQ(counter->getCoins(), 125);
    int frames = 0;
    int soundsBefore = 0;
    while (counter->displayedCoins != 125 && frames < 600) {
        rig.step();
        ++frames;
        const int heard = sounds("effect Coin.mp3");
        // A rise in the sound count marks the frame of a rolling step, and it must rise by exactly
        // one. At the third sound the label reads 120 + 3 = 123.
        if (heard != soundsBefore) {
            EXPECT_EQ(heard, soundsBefore + 1);
            EXPECT_EQ(counter->coinsLabel->string(),
                      std::to_string(120 + heard));  // one sound per shown step
            EXPECT_EQ(counter->glow->opacity(), 180);
            const engine::Rect label = counter->coinsLabel->boundingBox();
            // The glow follows the label as it changes: 1.5 times its width and centred on it.
            EXPECT_NEAR(counter->glow->boundingBox().size.width, label.size.width * 1.5f, 1e-2);
            EXPECT_NEAR(counter->glow->position().x, label.midX(), 1e-3);
            soundsBefore = heard;
        }
    }
    EXPECT_EQ(counter->coinsLabel->string(), "125");
    EXPECT_EQ(sounds("effect Coin.mp3"), 5);
    EXPECT_EQ(counter->glow->color(), (engine::Color3B{230, 213, 46}));
    // The glow is lit again at each step and fades only after the last one; one second is enough
    // for that.
    rig.step(60);
    EXPECT_EQ(counter->glow->opacity(), 0);
    EXPECT_FALSE(counter->isScheduled(&CoinsCounter::updateCoins));
}

TEST_F(CountersTest, CoinsStandOnAPlateOnRequest) {
    CoinsCounter* counter = CoinsCounter::node();
    screen->addChild(counter);
    counter->setShowPlate(true);
    ASSERT_NE(counter->plate, nullptr);
    EXPECT_TRUE(counter->showPlate);
    EXPECT_EQ(counter->plate->parent(), counter);
    EXPECT_EQ(counter->plate->anchorPoint(), engine::Point(0, 0.5f));
    EXPECT_GT(counter->plate->contentSize().width, 0.0f);
    // Asking again while the plate is shown must not add a second one.
    counter->setShowPlate(true);
    EXPECT_EQ(counter->childrenCount(), 3u);  // label, glow, one plate

    // This reference keeps the plate alive after it is taken away, so that its parent can be read.
    engine::RefPtr<engine::Sprite> plate(counter->plate);
    counter->setShowPlate(false);
    EXPECT_EQ(counter->plate, nullptr);
    EXPECT_EQ(plate->parent(), nullptr);
    EXPECT_FALSE(counter->showPlate);
}

TEST_F(CountersTest, TheProgressBarSlidesAHundredthPerFrameWithinItsBounds) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float set, shown;
    };
    // Values outside 0 to 1 are clamped when set, and NaN becomes 0, so it never reaches the
    // sprite's scale.
    const Case cases[] = {{1.5f, 1.0f}, {-1.0f, 0.0f}, {0.37f, 0.37f}, {nan, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        ProgressBar* bar = ProgressBar::node();
        screen->addChild(bar);
        EXPECT_EQ(bar->bar->scaleX(), 0.0f);
        EXPECT_EQ(bar->bar->scaleY(), 0.5f);
        bar->setPercentage(c.set);
        EXPECT_EQ(bar->getPercentage(), c.shown);
        // A full sweep needs 100 frames at a hundredth each, so after 101 every case has arrived;
        // 0.37 takes only about 37.
        rig.step(101);
        EXPECT_EQ(bar->displayedPercentage, c.shown);
        // The picture's full scale is 0.5, so a share of 0.37 gives a scale of 0.185.
        EXPECT_FLOAT_EQ(bar->bar->scaleX(), c.shown * 0.5f);
        EXPECT_TRUE(std::isfinite(bar->bar->scaleX()));
        bar->removeFromParent();
    }

    ProgressBar* bar = ProgressBar::node();
    screen->addChild(bar);
    bar->setPercentage(1.0f);
    rig.step(50);
    // The tolerance is a little over one step of 0.01.
    EXPECT_NEAR(bar->displayedPercentage, 0.5f, 0.011f);
    rig.step(49);
    EXPECT_LT(bar->displayedPercentage, 1.0f) << "a full sweep takes 100 frames";
    rig.step(1);
    EXPECT_EQ(bar->displayedPercentage, 1.0f);
    bar->setPercentage(0.0f);
    rig.step(25);
    // 25 frames down from 1 leave 0.75 of the bar, a scale of 0.375.
    EXPECT_NEAR(bar->bar->scaleX(), 0.75f * 0.5f, 0.006f);
    rig.step(80);
    EXPECT_EQ(bar->bar->scaleX(), 0.0f);
    EXPECT_FALSE(bar->isScheduled(&ProgressBar::updateProgress));
}

}  // namespace
