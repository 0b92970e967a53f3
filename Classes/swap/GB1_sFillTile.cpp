/*
 * Each fill step takes one column with an empty top slot, finds its first gem from above and gives
 * every slot over that gem a new one, placed in the grid and the sprite batch before its fall is
 * animated. When no top slot is empty, the step moves on to the check state instead.
 */
#include "swap/GB1_sFillTile.h"

#include "common/KoMath.h"
#include "engine/render/SpriteBatchNode.h"
#include "swap/GB1_sCheckChain.h"
#include "swap/GameBoard1.h"

void GB1_sFillTile::enter(GameBoard1* board) {
    execute(board, 0.05f);
}

void GB1_sFillTile::execute(GameBoard1* board, float seconds) {
    fillElapsed += seconds;
    if (fillElapsed < 0.05f) return;
    fillElapsed = 0.0f;

    Blocks* blocks = board->blocks;
    const int start = KoMath::RandomIntStartAtendAt(0, 7);
    int col = -1;
    for (int i = 0; i < 8 && col < 0; ++i)
        if (blocks->isNullAtXY((start + i) % 8, 0)) col = (start + i) % 8;
    if (col < 0) {
        board->changeState(GB1_sCheckChain::shared());
        return;
    }

    int firstFilled = 8;
    for (int row = 0; row < 8 && firstFilled == 8; ++row)
        if (blocks->isNotNullAtXY(col, row)) firstFilled = row;
    const int lastEmpty = firstFilled - 1;
    // New gems wait while the gems below them are still on the move.
    float delay = 0.0f;
    for (int row = firstFilled; row < 8; ++row)
        if (blocks->isNotNullAtXY(col, row) && !blocks->getBlockAtXY(col, row)->stable)
            delay = 0.4f;

    for (int row = lastEmpty; row >= 0; --row) {
        TileClass* tile = TileClass::initWithRandomMaxType(6, 40.0f);
        if (board->timeBonusGems && KoMath::RandomIntStartAtendAt(1, 100) <= 2)
            tile->setTimeBonus(true);
        blocks->setBlockTileAtXY(tile, col, row);
        board->tileBatch->addChild(tile);
        delay += 0.05f;
        // With three empty slots (lastEmpty 2), rows 2, 1 and 0 start at rows -1, -2 and -3, so
        // each gem falls three cells; delays of 0.05, 0.10 and 0.15 s send the lowest first.
        board->dropTile(tile, STRUCT_TILE_INDEX{col, row - lastEmpty - 1},
                        STRUCT_TILE_INDEX{col, row}, delay);
    }
}
