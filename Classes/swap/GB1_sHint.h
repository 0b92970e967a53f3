// GB1_sHint: the idle state of a board at rest. Every 8 s it searches for a valid move and
// shows the hint sign on it; every 3 to 5 s it sends a shine wave across the gems. It has no
// transitions of its own: a swap, a gem leaving the grid or the scene ends it.
#pragma once

#include "common/SharedInstance.h"
#include "swap/GB1_State.h"

class GB1_sHint : public GB1_State {
public:
    /// The one instance, made on the first call.
    static GB1_sHint* shared() { return SharedInstance<GB1_sHint>::get(); }

    /// Restarts both timers and draws the first shine interval.
    void enter(GameBoard1* board) override;
    /// Advances the timers; shows a hint after 8 s, a shine wave after each interval.
    void execute(GameBoard1* board, float seconds) override;

    float hintElapsed = 0.0f;
    float shineElapsed = 0.0f;
    float shineInterval = 0.0f;
};
