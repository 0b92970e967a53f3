// GB1_State: one state of the swap board's state machine. The board calls enter when the state
// becomes current, execute once per frame while it is, and exit when another state takes over.
// Each concrete state is a singleton shared by every swap board (only one exists at a time).
#pragma once

#include "engine/core/Ref.h"

class GameBoard1;

class GB1_State : public engine::Ref {
public:
    /// Second construction step of the singletons; answers true.
    virtual bool init() { return true; }
    /// The state became current.
    virtual void enter(GameBoard1* board);
    /// One frame of `seconds` in this state.
    virtual void execute(GameBoard1* board, float seconds);
    /// Another state takes over.
    virtual void exit(GameBoard1* board);
};
