// DeleteAllTilesState: empties the board at the end of a level or after "No Moves": every gem
// on the board falls off in one of three random patterns. While it is current, gems leaving
// the grid start no refill; the scene's startGame() fills the board again.
#pragma once

#include "board/BoardState.h"

class TileClass;

class DeleteAllTilesState : public BoardState {
public:
    /// Drops any move still under way, stops every gem and lets those on the board fall off,
    /// staggered by the pattern.
    void enter(GameBoardFactory* board) override;

    float fallDelay = 0.0f;

private:
    /// Stops the gem at (col, row), if any; answers it when it is on the board, which is then
    /// to fall. A new gem still high above the board leaves the grid at once instead.
    static TileClass* stopTileAtXY(int col, int row, GameBoardFactory* board);
};
