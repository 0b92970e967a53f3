#include "swap/GB1_sCheckChain.h"

#include "swap/GB1_sDeleteTile.h"
#include "swap/GB1_sDropTile.h"
#include "swap/GameBoard1.h"
#include "swap/MatchGrid.h"

void GB1_sCheckChain::enter(GameBoard1* board) {
    clearSolutionMap(board);
    if (checkMatch3(board)) board->changeState(GB1_sDeleteTile::shared());
}

void GB1_sCheckChain::execute(GameBoard1* board, float) {
    if (!board->restStepDone && board->settleIfAtRest()) return;
    board->changeState(GB1_sDropTile::shared());
}

void GB1_sCheckChain::clearSolutionMap(GameBoard1* board) {
    for (int col = 0; col < 8; ++col)
        for (int row = 0; row < 8; ++row)
            if (board->blocks->isNotNullAtXY(col, row))
                board->blocks->getBlockAtXY(col, row)->matchMark = 0;
}

bool GB1_sCheckChain::checkMatch3(GameBoard1* board) {
    // Only gems at rest take part: a run that includes a falling gem waits for its landing.
    MatchGrid grid;
    for (int col = 0; col < 8; ++col)
        for (int row = 0; row < 8; ++row)
            if (board->blocks->isNotNullAtXY(col, row)) {
                TileClass* tile = board->blocks->getBlockAtXY(col, row);
                if (tile->stable) grid.setType(col, row, tile->type);
            }
    if (!grid.markRuns()) return false;
    for (int col = 0; col < 8; ++col)
        for (int row = 0; row < 8; ++row)
            if (grid.markAt(col, row) != 0)
                board->blocks->getBlockAtXY(col, row)->matchMark = grid.markAt(col, row);
    return true;
}
