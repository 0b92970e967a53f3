/*
 * Runs two independent timers on the frame time, one for hints and one for shine waves.
 */
#include "board/HintState.h"

#include "board/GameBoardFactory.h"
#include "common/KoMath.h"

void HintState::enter(GameBoardFactory*) {
    hintElapsed = 0.0f;
    shineElapsed = 0.0f;
    shineInterval = KoMath::RandomFloatStartAtendAt(3.0f, 5.0f);
}

void HintState::execute(GameBoardFactory* board, float seconds) {
    const float t = hintElapsed + seconds;
    if (t > 8.0f) {
        hintElapsed = 0.0f;
        // Searched anew each time; without a move the timer simply starts over.
        const STRUCT_TILE_INDEX move = board->getValidMove();
        if (move.col >= 0) board->showHintAt(move);
    } else {
        hintElapsed = t;
    }
    shineElapsed += seconds;
    if (shineElapsed > shineInterval) {
        shineElapsed = 0.0f;
        // A fresh draw after each wave keeps the gaps uneven.
        shineInterval = KoMath::RandomFloatStartAtendAt(3.0f, 5.0f);
        board->shineTiles();
    }
}
