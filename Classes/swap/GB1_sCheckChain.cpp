/*
 * Copies the types of resting gems into a scratch grid, has it mark the runs and writes those
 * marks back onto the gems.
 */
#include "swap/GB1_sCheckChain.h"

#include "board/GameBoardFactory.h"
#include "swap/GB1_States.h"
#include "swap/MatchGrid.h"

void GB1_sCheckChain::enter(GameBoardFactory* board) {
    // Needed because checkMatch3 writes only marks other than MARK_NONE, so stale ones would
    // survive.
    board->setEveryMatchMark(MARK_NONE);
    if (checkMatch3(board)) board->changeState(GB1_sDeleteTile::shared());
}

void GB1_sCheckChain::execute(GameBoardFactory* board, float) {
    // When the board settles here, the drop step is not entered in this frame.
    if (!board->restStepDone && board->settleIfAtRest()) return;
    board->changeState(GB1_sDropTile::shared());
}

bool GB1_sCheckChain::checkMatch3(GameBoardFactory* board) {
    // Only gems at rest take part: a run that includes a falling gem waits for its landing.
    const Blocks& blocks = *board->blocks;
    MatchGrid grid;
    for (int col = 0; col < cols; ++col)
        for (int row = 0; row < rows; ++row)
            if (blocks.isNotNullAtXY(col, row)) {
                TileClass* tile = blocks.getBlockAtXY(col, row);
                if (tile->stable) grid.setType(col, row, tile->type);
            }
    if (!grid.markRuns()) return false;
    for (int col = 0; col < cols; ++col)
        for (int row = 0; row < rows; ++row)
            if (grid.markAt(col, row) != MARK_NONE)
                blocks.getBlockAtXY(col, row)->matchMark = grid.markAt(col, row);
    return true;
}
