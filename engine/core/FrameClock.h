// FrameClock: turns a real window's clock readings into frame dts. The first dt after a start
// or restart (back from the background) and after a stall is one frame interval, and every dt is
// capped at a few intervals, so a pause in the process never turns into a jump in the game.
#pragma once

namespace engine {

class FrameClock {
public:
    static constexpr int kMaxFramesPerTick = 4;    // cap: dt never exceeds this many intervals
    static constexpr double kStallSeconds = 0.25;  // a longer gap counts as a stall

    explicit FrameClock(double intervalSeconds = 1.0 / 60.0) : interval_(intervalSeconds) {}

    /// Sets the frame interval (the director's animation interval).
    void setInterval(double seconds);
    /// The loop (re)starts: the next tick answers one interval.
    void restart() { started_ = false; }
    /// The dt for a frame whose clock reads `nowSeconds`.
    float tick(double nowSeconds);

private:
    double interval_;
    double last_ = 0.0;
    bool started_ = false;
};

}  // namespace engine
