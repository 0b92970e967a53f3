// BoardState: one step of a board's state machine, and the set of steps a board kind runs.
// The board calls enter when a state becomes current, execute once per frame while it is, and
// exit when another takes over. Each concrete state is a singleton of its kind and only one
// board exists at a time, so a state's fields are in effect the board's.
#pragma once

#include "engine/core/Ref.h"

class GameBoardFactory;

class BoardState : public engine::Ref {
public:
    /// Second construction step of the singletons; answers true.
    virtual bool init() { return true; }
    /// The state became current.
    virtual void enter(GameBoardFactory* board);
    /// One frame of `seconds` in this state.
    virtual void execute(GameBoardFactory* board, float seconds);
    /// Another state takes over.
    virtual void exit(GameBoardFactory* board);
};

/// The kinds' names for their states' base: one type, since the steps take the base board.
using GB1_State = BoardState;  // the swap board's
using GB2_State = BoardState;  // the slide board's
using GB3_State = BoardState;  // the tap board's

/// The states a board kind runs, for the steps the shared code changes to. A kind without a
/// check step (the tap board) leaves `check` null: its fill step then idles on a full board.
struct BoardStateSet {
    BoardState* drop = nullptr;
    BoardState* fill = nullptr;
    BoardState* check = nullptr;
    BoardState* deleteAll = nullptr;
    BoardState* hint = nullptr;
};
