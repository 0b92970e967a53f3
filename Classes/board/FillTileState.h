// FillTileState: the fill step. Drops new gems of the board's types into a column whose top
// slot is empty, one column every 0.05 s starting from a random column; new gems start above
// the board in their final order. On a full board it hands over to the check step, or, on a
// kind without one, idles and tests again every 0.05 s.
#pragma once

#include "board/BoardState.h"

class FillTileState : public BoardState {
public:
    /// A fill step whose new gems carry a time bonus (when the game asks for them) with a
    /// chance of `timeBonusPerHundred` in 100.
    explicit FillTileState(int timeBonusPerHundred) : timeBonusPerHundred_(timeBonusPerHundred) {}

    /// Fills at once (as if 0.05 s had passed).
    void enter(GameBoardFactory* board) override;
    /// Fills one column once 0.05 s have gathered.
    void execute(GameBoardFactory* board, float seconds) override;

    float fillElapsed = 0.0f;

private:
    /// The board is full: the check step, or on a kind without one the rest step of a board
    /// that came to rest without a landing.
    static void boardIsFull(GameBoardFactory* board);

    int timeBonusPerHundred_;
};
