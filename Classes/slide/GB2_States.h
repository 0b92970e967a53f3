// The slide board's states: the shared steps of the board base, each as an instance of the
// slide board's own, and its check step GB2_sCheckChain (the group search). The delete pass
// runs within the change of state; new gems carry a time bonus 2 times in 100.
#pragma once

#include "board/DeleteAllTilesState.h"
#include "board/DeleteTileState.h"
#include "board/DropTileState.h"
#include "board/FillTileState.h"
#include "board/HintState.h"
#include "common/SharedInstance.h"
#include "slide/GB2_sCheckChain.h"

class GB2_sDropTile : public DropTileState {
public:
    static GB2_sDropTile* shared() { return SharedInstance<GB2_sDropTile>::get(); }
};

class GB2_sFillTile : public FillTileState {
public:
    GB2_sFillTile() : FillTileState(2) {}
    static GB2_sFillTile* shared() { return SharedInstance<GB2_sFillTile>::get(); }
};

class GB2_sDeleteTile : public DeleteTileState {
public:
    GB2_sDeleteTile() : DeleteTileState(true) {}
    static GB2_sDeleteTile* shared() { return SharedInstance<GB2_sDeleteTile>::get(); }
};

class GB2_sDeleteAllTiles : public DeleteAllTilesState {
public:
    static GB2_sDeleteAllTiles* shared() { return SharedInstance<GB2_sDeleteAllTiles>::get(); }
};

class GB2_sHint : public HintState {
public:
    static GB2_sHint* shared() { return SharedInstance<GB2_sHint>::get(); }
};
