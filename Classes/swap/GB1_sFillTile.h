// GB1_sFillTile: drops new gems into a column whose top slot is empty, one column every
// 0.05 s starting from a random column, until every column is full up to its top; then hands
// over to the check state. New gems start above the board in their final order.
#pragma once

#include "common/SharedInstance.h"
#include "swap/GB1_State.h"

class GB1_sFillTile : public GB1_State {
public:
    /// The one instance, made on the first call.
    static GB1_sFillTile* shared() { return SharedInstance<GB1_sFillTile>::get(); }

    /// Fills at once (as if 0.05 s had passed).
    void enter(GameBoard1* board) override;
    /// Fills one column once 0.05 s have gathered.
    void execute(GameBoard1* board, float seconds) override;

    float fillElapsed = 0.0f;
};
