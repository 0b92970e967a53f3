// HintState: the idle state of a board at rest. Every 8 s it asks the board for a move and
// shows the hint sign on it; every 3 to 5 s it sends a shine wave across the gems. It has no
// transitions of its own: a move, a gem leaving the grid or the scene ends it.
#pragma once

#include "board/BoardState.h"

class HintState : public BoardState {
public:
    /// Restarts both timers and draws the first shine interval.
    void enter(GameBoardFactory* board) override;
    /// Advances the timers; shows a hint after 8 s, a shine wave after each interval.
    void execute(GameBoardFactory* board, float seconds) override;

    float hintElapsed = 0.0f;
    float shineElapsed = 0.0f;
    float shineInterval = 0.0f;
};
