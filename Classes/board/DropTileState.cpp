/*
 * Compacts each column in a single bottom-up sweep, updating the grid at once while the board
 * animates the falls. A slot vacated by one move is itself visited later as a gap: with row 7
 * empty, the gem in row 6 moves down, then the one in row 5 takes row 6.
 */
#include "board/DropTileState.h"

#include "board/GameBoardFactory.h"

void DropTileState::execute(GameBoardFactory* board, float) {
    Blocks& blocks = *board->blocks;
    float delay = 0.0f;
    for (int row = rows - 1; row >= 1; --row) {
        for (int col = 0; col < cols; ++col) {
            if (!blocks.isNullAtXY(col, row)) continue;
            for (int above = row - 1; above >= 0; --above) {
                if (blocks.isNullAtXY(col, above)) continue;
                TileClass* tile = blocks.getBlockAtXY(col, above);
                if (tile->stable) {
                    blocks.setBlockToNullAtXY(col, above);
                    blocks.setBlockTileAtXY(tile, col, row);
                    board->dropTile(tile, STRUCT_TILE_INDEX{col, above},
                                    STRUCT_TILE_INDEX{col, row}, delay);
                    delay += 0.03f;
                }
                // Stops at the nearest gem even if it could not move, so no gem overtakes another.
                break;
            }
        }
    }
    board->changeState(board->states.fill);
}
