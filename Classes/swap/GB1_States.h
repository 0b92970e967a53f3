// The swap board's states: the shared steps of the board base, each as an instance of the
// swap board's own, and its check step GB1_sCheckChain (the run search). The delete pass runs
// in the first frame after it is entered; new gems carry a time bonus 2 times in 100.
#pragma once

#include "board/DeleteAllTilesState.h"
#include "board/DeleteTileState.h"
#include "board/DropTileState.h"
#include "board/FillTileState.h"
#include "board/HintState.h"
#include "common/SharedInstance.h"
#include "swap/GB1_sCheckChain.h"

class GB1_sDropTile : public DropTileState {
public:
    static GB1_sDropTile* shared() { return SharedInstance<GB1_sDropTile>::get(); }
};

class GB1_sFillTile : public FillTileState {
public:
    GB1_sFillTile() : FillTileState(2) {}
    static GB1_sFillTile* shared() { return SharedInstance<GB1_sFillTile>::get(); }
};

class GB1_sDeleteTile : public DeleteTileState {
public:
    GB1_sDeleteTile() : DeleteTileState(false) {}
    static GB1_sDeleteTile* shared() { return SharedInstance<GB1_sDeleteTile>::get(); }
};

class GB1_sDeleteAllTiles : public DeleteAllTilesState {
public:
    static GB1_sDeleteAllTiles* shared() { return SharedInstance<GB1_sDeleteAllTiles>::get(); }
};

class GB1_sHint : public HintState {
public:
    static GB1_sHint* shared() { return SharedInstance<GB1_sHint>::get(); }
};
