// GB1_sDropTile: moves resting gems down into the gaps below them, bottom row first, starting
// them 0.03 s one after the other, then hands over to the fill state. A gem that is not at rest
// (falling, lifting or being cleared) keeps its place and the gap under it waits.
#pragma once

#include "common/SharedInstance.h"
#include "swap/GB1_State.h"

class GB1_sDropTile : public GB1_State {
public:
    /// The one instance, made on the first call.
    static GB1_sDropTile* shared() { return SharedInstance<GB1_sDropTile>::get(); }

    void execute(GameBoard1* board, float seconds) override;
};
