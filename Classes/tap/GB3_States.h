// The tap board's states: the shared steps of the board base, each as an instance of the tap
// board's own. It has no check step: groups are cleared only when tapped, so its fill step
// idles on a full board. The delete pass runs within the tap; new gems carry a time bonus once
// in 100.
#pragma once

#include "board/DeleteAllTilesState.h"
#include "board/DeleteTileState.h"
#include "board/DropTileState.h"
#include "board/FillTileState.h"
#include "board/HintState.h"
#include "common/SharedInstance.h"

class GB3_sDropTile : public DropTileState {
public:
    static GB3_sDropTile* shared() { return SharedInstance<GB3_sDropTile>::get(); }
};

class GB3_sFillTile : public FillTileState {
public:
    GB3_sFillTile() : FillTileState(1) {}
    static GB3_sFillTile* shared() { return SharedInstance<GB3_sFillTile>::get(); }
};

class GB3_sDeleteTile : public DeleteTileState {
public:
    GB3_sDeleteTile() : DeleteTileState(true) {}
    static GB3_sDeleteTile* shared() { return SharedInstance<GB3_sDeleteTile>::get(); }
};

class GB3_sDeleteAllTiles : public DeleteAllTilesState {
public:
    static GB3_sDeleteAllTiles* shared() { return SharedInstance<GB3_sDeleteAllTiles>::get(); }
};

class GB3_sHint : public HintState {
public:
    static GB3_sHint* shared() { return SharedInstance<GB3_sHint>::get(); }
};
