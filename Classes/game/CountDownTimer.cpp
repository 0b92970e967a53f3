/*
 * Counts time down frame by frame and shows it in whole seconds, as a bar and as minutes and
 * seconds. startTimer schedules updateProgress, which takes off the frame's dt and then has
 * updateTimerContent redraw when the whole second changed. Running out does not stop the count:
 * timeUp is called again on later frames until pauseTimer. The upper limit is worked out once in
 * init, so shop items switched on afterwards do not lengthen this clock.
 */
#include "game/CountDownTimer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/actions/EaseActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/core/Log.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/Sprite.h"
#include "game/CountDownTimerDelegate.h"
#include "persistence/ShopItemStatus.h"
#include "presentation/KoMusicBox.h"
#include "presentation/RemoveFromParentAndCleanUp.h"

namespace {

// Shared by the time label and the ticks, so a tick starts at the same anchor point and size as
// the label it springs from.
constexpr engine::Point kLabelAnchor{0.5f, 0.76f};
constexpr float kLabelScale = 0.65f;
constexpr engine::Color3B kTickColor{255, 80, 77};

// The extra full time each permanent shop item gives.
struct TimeItem {
    int item;
    float seconds;
};
constexpr TimeItem kTimeItems[] = {{10, 5.0f}, {11, 10.0f}, {12, 15.0f}, {13, 30.0f}};

}  // namespace

CountDownTimer* CountDownTimer::node() {
    return engine::create<CountDownTimer>();
}

float CountDownTimer::calculateSecondsMax() {
    float seconds = kFullTime;
    // The items add up: with 10 and 12 on, the clock gets 5 + 15 = 20 seconds more, subject to the
    // cap below.
    for (const TimeItem& extra : kTimeItems) {
        if (ShopItemStatus::isOn(extra.item)) seconds += extra.seconds;
    }
    return std::min(seconds, kLongestTime);
}

bool CountDownTimer::init() {
    if (!engine::Node::init()) return false;
    secondsMax = secondsLeft = calculateSecondsMax();
    lastShownSecond = 0;

    engine::Sprite* holder = engine::Sprite::createWithSpriteFrameName("gp_timeBarHolder.png");
    holder->setAnchorPoint({0.5f, 0.5f});
    addChild(holder, 1);

    timeBar = engine::Sprite::createWithSpriteFrameName("gp_timeBarProgress.png");
    timeBar->setAnchorPoint({0.0f, 0.5f});
    // Anchored at its left end, the bar shrinks toward the left; the shift by half its width
    // centres the full bar on the holder.
    timeBar->setPosition(-(timeBar->contentSize().width * 0.5f), 0.0f);
    addChild(timeBar, 2);

    timeLabel = engine::LabelBMFont::create("", kFont);
    timeLabel->setAnchorPoint(kLabelAnchor);
    timeLabel->setScale(kLabelScale);
    addChild(timeLabel, 4);

    updateTimerContent();
    return true;
}

void CountDownTimer::startTimer() {
    schedule(&CountDownTimer::updateProgress);
}

void CountDownTimer::pauseTimer() {
    unschedule(&CountDownTimer::updateProgress);
}

bool CountDownTimer::isCounting() const {
    return isScheduled(&CountDownTimer::updateProgress);
}

void CountDownTimer::setSecondsLeft(float seconds) {
    // The time comes from the stored profile: keep it a number within the clock's range.
    const float clamped = std::isnan(seconds) ? 0.0f : std::clamp(seconds, 0.0f, secondsMax);
    // NaN is unequal to everything, so a stored NaN is logged here as well.
    if (clamped != seconds) {
        engine::log("CountDownTimer: %g seconds left is out of range, using %g", seconds, clamped);
    }
    secondsLeft = clamped;
    updateTimerContent();
}

void CountDownTimer::addTime(float seconds) {
    // Time beyond the full clock is lost. The label and bar are not redrawn here; they follow on
    // the next counted frame.
    secondsLeft = std::min(secondsLeft + seconds, secondsMax);

    engine::Sprite* flash = engine::Sprite::createWithSpriteFrameName("gp_timeBarEffect.png");
    flash->setAnchorPoint({0.0f, 0.5f});
    flash->setScaleX(timeBar->scaleX());
    flash->setPosition(-320.0f, 0.0f);
    flash->setOpacity(0);
    addChild(flash, 3);
    flash->runAction(
        engine::Sequence::create(engine::EaseSineOut::create(engine::FadeIn::create(0.4f)),
                                 engine::EaseSineIn::create(engine::FadeOut::create(0.2f)),
                                 RemoveFromParentAndCleanUp::action()));
}

void CountDownTimer::updateProgress(float dt) {
    // Reaching exactly 0 is not yet the end: 0.5 s left with a dt of 0.5 leaves 0, and timeUp
    // comes on the next frame that takes time off.
    if (secondsLeft - dt < 0.0f) {
        secondsLeft = 0.0f;
        if (delegate) delegate->timeUp();
    } else {
        secondsLeft -= dt;
    }
    updateTimerContent();
}

void CountDownTimer::updateTimerContent() {
    // The fraction is cut off, and the bar moves in whole seconds too: 75.8 s left of 100 shows
    // 01:15 and a bar at 0.75. The early return also limits the ticking to once per shown second.
    const int second = static_cast<int>(secondsLeft);
    if (second == lastShownSecond) return;
    timeBar->setScaleX(static_cast<float>(second) / secondsMax);
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", second / 60, second % 60);
    timeLabel->setString(text);
    lastShownSecond = second;
    // Compared with the exact time: the second shown as 9 (just under 10 s) does not tick.
    if (secondsLeft <= kTickingFrom) popTick(second);
}

void CountDownTimer::popTick(int second) {
    KoMusicBox::sharedEngine()->playEffect("clockTick.mp3");
    char text[16];
    std::snprintf(text, sizeof text, "%d", second % 60);
    engine::LabelBMFont* tick = engine::LabelBMFont::create(text, kFont);
    tick->setAnchorPoint(kLabelAnchor);
    tick->setScale(kLabelScale);
    tick->setOpacity(200);
    tick->setColor(kTickColor);
    addChild(tick, 4);
    // Grows and rises together for 0.6 s, then fades for 0.5 s and removes itself. That is 1.1 s
    // in all, so at one tick a second two of them overlap briefly; each is therefore a label of
    // its own.
    tick->runAction(engine::Sequence::create(
        engine::Spawn::create(
            engine::EaseExponentialIn::create(engine::ScaleTo::create(0.6f, 2.5f)),
            engine::EaseSineOut::create(engine::MoveBy::create(0.6f, {0, 120}))),
        engine::EaseSineOut::create(engine::FadeTo::create(0.5f, 0)),
        RemoveFromParentAndCleanUp::action()));
}
