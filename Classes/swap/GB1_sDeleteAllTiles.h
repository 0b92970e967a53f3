// GB1_sDeleteAllTiles: empties the board at the end of a level or after "No Moves": every gem
// on the board falls off in one of three random patterns. While it is current, gems leaving
// the grid start no refill; the scene's startGame() fills the board again.
#pragma once

#include "common/SharedInstance.h"
#include "swap/GB1_State.h"

class TileClass;

class GB1_sDeleteAllTiles : public GB1_State {
public:
    /// The one instance, made on the first call.
    static GB1_sDeleteAllTiles* shared() { return SharedInstance<GB1_sDeleteAllTiles>::get(); }

    /// Drops any swap still under way, stops every gem and lets those on the board fall off,
    /// staggered by the pattern.
    void enter(GameBoard1* board) override;

    float fallDelay = 0.0f;

private:
    /// Stops the gem at (col, row), if any; answers it when it is on the board, which is then
    /// to fall. A new gem still high above the board leaves the grid at once instead.
    TileClass* stopTileAtXY(int col, int row, GameBoard1* board) const;
};
