/*
 * Picks the step size from the remaining gap, so large gains finish quickly and the last few units
 * tick visibly.
 */
#include "game/RollingCount.h"

RollingCount::Step RollingCount::step(int64_t target, int64_t& shown, float& stepTimer,
                                      float& slowStepTimer, float dt) {
    stepTimer += dt;
    if (stepTimer < kStepSeconds) return kWaiting;
    stepTimer = 0.0f;

    const int64_t gap = target - shown;
    if (gap == 0) return kAtRest;
    if (gap < 0 || gap > 500) {
        shown = gap < 0 ? target : target - 500;
        return kJumped;
    }
    // From a gap of 500, 22 steps of 21 leave 38, then single steps follow.
    if (gap > 50) {
        shown += 21;
        return kCounted;
    }
    if (gap <= 6) {
        slowStepTimer += dt;
        if (slowStepTimer < kSlowStepSeconds) return kGathering;
        slowStepTimer = 0.0f;
    }
    shown += 1;
    return kCounted;
}
