/*
 * Two independent timers gather frame time while the board idles, one leading to a move search,
 * the other to a shine wave.
 */
#include "swap/GB1_sHint.h"

#include "common/KoMath.h"
#include "swap/GameBoard1.h"

void GB1_sHint::enter(GameBoard1*) {
    hintElapsed = 0.0f;
    shineElapsed = 0.0f;
    shineInterval = KoMath::RandomFloatStartAtendAt(3.0f, 5.0f);
}

void GB1_sHint::execute(GameBoard1* board, float seconds) {
    const float t = hintElapsed + seconds;
    if (t > 8.0f) {
        hintElapsed = 0.0f;
        const STRUCT_TILE_INDEX move = board->getValidMove();
        // Column -1 means no swap makes a run; the timer has restarted anyway, so the next search
        // waits another full 8 s.
        if (move.col >= 0) board->showHintAt(move);
    } else {
        hintElapsed = t;
    }
    shineElapsed += seconds;
    if (shineElapsed > shineInterval) {
        shineElapsed = 0.0f;
        shineInterval = KoMath::RandomFloatStartAtendAt(3.0f, 5.0f);
        board->shineTiles();
    }
}
