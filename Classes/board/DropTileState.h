// DropTileState: the drop step. Moves resting gems down into the gaps below them, bottom row
// first, starting them 0.03 s one after the other, then hands over to the fill step. A gem
// that is not at rest (falling, lifting or being cleared) keeps its place and the gap under it
// waits.
#pragma once

#include "board/BoardState.h"

class DropTileState : public BoardState {
public:
    void execute(GameBoardFactory* board, float seconds) override;
};
