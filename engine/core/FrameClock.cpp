/*
 * Compares each clock reading with the one before and replaces unusable gaps by the interval.
 */
#include "engine/core/FrameClock.h"

#include <algorithm>

namespace engine {

void FrameClock::setInterval(double seconds) {
    if (seconds > 0) interval_ = seconds;
}

float FrameClock::tick(double nowSeconds) {
    const double measured = nowSeconds - last_;
    const bool fresh = !started_;
    started_ = true;
    last_ = nowSeconds;
    if (fresh || measured <= 0.0 || measured > kStallSeconds) return static_cast<float>(interval_);
    // At 1/60 s intervals a 0.1 s gap is capped to 4/60, while 0.3 s counts as a stall and gives
    // 1/60.
    return static_cast<float>(std::min(measured, interval_ * kMaxFramesPerTick));
}

}  // namespace engine
