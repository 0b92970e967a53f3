// CountDownTimer: the Race clock. A bar that shrinks toward its left end and a "mm:ss" label
// show the whole seconds left; from 8 down to 0 every second ticks and pops a red number. The
// display changes only when the whole second does, so a running frame formats no text.
#pragma once

#include "engine/core/Node.h"

class CountDownTimerDelegate;

namespace engine {
class LabelBMFont;
class Sprite;
}  // namespace engine

class CountDownTimer : public engine::Node {
public:
    /// A new timer, full (autoreleased).
    static CountDownTimer* node();
    /// 600 s, plus 5, 10, 15 and 30 s with the shop items 10, 11, 12 and 13 (at most 660).
    static float calculateSecondsMax();

    /// Counts down every frame from now on.
    void startTimer();
    /// Stops counting.
    void pauseTimer();
    /// Adds `seconds`, never beyond the full time, and flashes the bar (also for 0 s).
    void addTime(float seconds);
    /// Sets the time left and shows it.
    void setSecondsLeft(float seconds);
    float getSecondsLeft() const { return secondsLeft; }
    /// True while counting down.
    bool isCounting() const;

    bool init() override;

    CountDownTimerDelegate* delegate = nullptr;  // not owned; told when the time is up
    float secondsMax = 0.0f;
    float secondsLeft = 0.0f;
    engine::Sprite* timeBar = nullptr;
    engine::LabelBMFont* timeLabel = nullptr;
    int lastShownSecond = 0;

    /// The clock's text font and look, shared by the label and the ticking numbers.
    static constexpr const char* kFont = "time.fnt";
    static constexpr float kFullTime = 600.0f;
    static constexpr float kLongestTime = 660.0f;
    /// At or below this many seconds left, each new second ticks.
    static constexpr float kTickingFrom = 9.0f;

private:
    /// One frame of counting down.
    void updateProgress(float dt);
    /// Shows the whole second left when it has changed; ticks in the last seconds.
    void updateTimerContent();
    /// The red number that grows, rises and fades for second `second`.
    void popTick(int second);
};
