#include "board/DeleteAllTilesState.h"

#include "board/GameBoardFactory.h"
#include "common/KoMath.h"

void DeleteAllTilesState::enter(GameBoardFactory* board) {
    board->cancelPendingMoves();
    fallDelay = 0.0f;
    const int pattern = KoMath::RandomIntStartAtendAt(0, 2);
    if (pattern == 0) {
        for (int row = rows - 1; row >= 0; --row)
            for (int col = 0; col < cols; ++col)
                if (TileClass* tile = stopTileAtXY(col, row, board)) {
                    fallDelay += 0.05f;
                    tile->deleteDropDelay(fallDelay);
                }
    } else if (pattern == 1) {
        for (int col = 0; col < cols; ++col)
            for (int row = rows - 1; row >= 0; --row)
                if (TileClass* tile = stopTileAtXY(col, row, board)) {
                    fallDelay += 0.05f;
                    tile->deleteDropDelay(fallDelay);
                }
    } else {
        // A checkerboard: every other gem of a row falls 0.175 s later.
        for (int row = rows - 1; row >= 0; --row) {
            for (int col = 0; col < cols; ++col)
                if (TileClass* tile = stopTileAtXY(col, row, board))
                    tile->deleteDropDelay(fallDelay + ((col + row) % 2 == 1 ? 0.175f : 0.0f));
            fallDelay += 0.35f;
        }
    }
}

TileClass* DeleteAllTilesState::stopTileAtXY(int col, int row, GameBoardFactory* board) {
    Blocks& blocks = *board->blocks;
    if (blocks.isNullAtXY(col, row)) return nullptr;
    TileClass* tile = blocks.getBlockAtXY(col, row);
    tile->stopAllActions();
    if (tile->position().y < 340.0f) return tile;
    // A new gem still waiting above the board has never been seen. Stopped in its slot it
    // would never come to rest and its column would never fill again: it leaves at once.
    blocks.setBlockToNullAtXY(col, row);
    tile->removeFromParent(true);
    return nullptr;
}
