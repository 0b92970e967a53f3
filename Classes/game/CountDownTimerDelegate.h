// CountDownTimerDelegate: what the Race clock tells its owner.
#pragma once

class CountDownTimerDelegate {
public:
    virtual ~CountDownTimerDelegate() = default;
    /// The time has run out; called every frame while the running clock stands at 0.
    virtual void timeUp() = 0;
};
