// RollingCount: the one counting rule of the score and coin displays. The shown value steps
// toward its target at most once per 32 ms: a jump to 500 below it, then steps of 21, then of 1,
// the last six one per slow step of 0.1 s (gathered from the dt of the counting frames).
#pragma once

#include <cstdint>

class RollingCount {
public:
    /// What one frame of counting did.
    enum Step {
        kWaiting,    // not yet time for a step
        kGathering,  // within 6 of the target: a slow step still gathering time
        kAtRest,     // the shown value is the target
        kJumped,     // the shown value jumped (to 500 below the target, or down to it)
        kCounted,    // the shown value took a step of 21 or of 1
    };

    /// Advances `shown` toward `target` for a frame of `dt` seconds; the timers are the
    /// counter's own and carry over between frames.
    static Step step(int64_t target, int64_t& shown, float& stepTimer, float& slowStepTimer,
                     float dt);
    /// True when the step changed the shown value.
    static bool changed(Step step) { return step == kJumped || step == kCounted; }

    static constexpr float kStepSeconds = 0.032f;
    static constexpr float kSlowStepSeconds = 0.1f;
};
