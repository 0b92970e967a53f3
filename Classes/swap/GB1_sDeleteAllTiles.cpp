#include "swap/GB1_sDeleteAllTiles.h"

#include "common/KoMath.h"
#include "swap/GameBoard1.h"

void GB1_sDeleteAllTiles::enter(GameBoard1* board) {
    board->cancelSwapEnds();
    fallDelay = 0.0f;
    const int pattern = KoMath::RandomIntStartAtendAt(0, 2);
    if (pattern == 0) {
        for (int row = 7; row >= 0; --row)
            for (int col = 0; col < 8; ++col)
                if (TileClass* tile = stopTileAtXY(col, row, board)) {
                    fallDelay += 0.05f;
                    tile->deleteDropDelay(fallDelay);
                }
    } else if (pattern == 1) {
        for (int col = 0; col < 8; ++col)
            for (int row = 7; row >= 0; --row)
                if (TileClass* tile = stopTileAtXY(col, row, board)) {
                    fallDelay += 0.05f;
                    tile->deleteDropDelay(fallDelay);
                }
    } else {
        // A checkerboard: every other gem of a row falls 0.175 s later.
        for (int row = 7; row >= 0; --row) {
            for (int col = 0; col < 8; ++col)
                if (TileClass* tile = stopTileAtXY(col, row, board))
                    tile->deleteDropDelay(fallDelay + ((col + row) % 2 == 1 ? 0.175f : 0.0f));
            fallDelay += 0.35f;
        }
    }
}

TileClass* GB1_sDeleteAllTiles::stopTileAtXY(int col, int row, GameBoard1* board) const {
    if (board->blocks->isNullAtXY(col, row)) return nullptr;
    TileClass* tile = board->blocks->getBlockAtXY(col, row);
    tile->stopAllActions();
    if (tile->position().y < 340.0f) return tile;
    // A new gem still waiting above the board has never been seen. Stopped in its slot it
    // would never come to rest and its column would never fill again: it leaves at once.
    board->blocks->setBlockToNullAtXY(col, row);
    tile->removeFromParent(true);
    return nullptr;
}
