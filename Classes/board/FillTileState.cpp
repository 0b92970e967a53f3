/*
 * Fills at most one column per step and stays current until no top slot is empty. The timer
 * gathers frame time and restarts at zero on each step; new gems enter the grid immediately,
 * before their fall has played.
 */
#include "board/FillTileState.h"

#include "board/GameBoardFactory.h"
#include "common/KoMath.h"
#include "engine/render/SpriteBatchNode.h"

void FillTileState::enter(GameBoardFactory* board) {
    // Passing the full interval guarantees that the threshold is met.
    execute(board, 0.05f);
}

void FillTileState::execute(GameBoardFactory* board, float seconds) {
    fillElapsed += seconds;
    if (fillElapsed < 0.05f) return;
    fillElapsed = 0.0f;

    Blocks& blocks = *board->blocks;
    const int start = KoMath::RandomIntStartAtendAt(0, cols - 1);
    int col = -1;
    // Wraps around from the random start, so each column is tested at most once.
    for (int i = 0; i < cols && col < 0; ++i)
        if (blocks.isNullAtXY((start + i) % cols, 0)) col = (start + i) % cols;
    if (col < 0) {
        boardIsFull(board);
        return;
    }

    // Stays at rows for an empty column, which makes lastEmpty the bottom row.
    int firstFilled = rows;
    for (int row = 0; row < rows && firstFilled == rows; ++row)
        if (blocks.isNotNullAtXY(col, row)) firstFilled = row;
    const int lastEmpty = firstFilled - 1;
    // New gems wait while the gems below them are still on the move.
    float delay = 0.0f;
    for (int row = firstFilled; row < rows; ++row)
        if (blocks.isNotNullAtXY(col, row) && !blocks.getBlockAtXY(col, row)->stable) delay = 0.4f;

    for (int row = lastEmpty; row >= 0; --row) {
        TileClass* tile =
            TileClass::initWithRandomMaxType(board->numberOfGemTypes(), GameBoardFactory::kCell);
        if (board->timeBonusGems && KoMath::RandomIntStartAtendAt(1, 100) <= timeBonusPerHundred_)
            tile->setTimeBonus(true);
        blocks.setBlockTileAtXY(tile, col, row);
        board->tileBatch->addChild(tile);
        delay += 0.05f;
        // With lastEmpty 2, rows 2, 1 and 0 start at -1, -2 and -3, so each gem falls three rows.
        board->dropTile(tile, STRUCT_TILE_INDEX{col, row - lastEmpty - 1},
                        STRUCT_TILE_INDEX{col, row}, delay);
    }
}

void FillTileState::boardIsFull(GameBoardFactory* board) {
    if (board->states.check)
        board->changeState(board->states.check);
    else if (!board->restStepDone)
        board->settleIfAtRest();
}
