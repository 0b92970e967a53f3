// GB1_sCheckChain: runs the match search when it becomes current and hands over to the delete
// state if anything matched. Otherwise the next frame goes back to dropping, unless the board
// has come to rest without a landing (a board loaded full): then it settles as a landing would.
#pragma once

#include "common/SharedInstance.h"
#include "swap/GB1_State.h"

class GB1_sCheckChain : public GB1_State {
public:
    /// The one instance, made on the first call.
    static GB1_sCheckChain* shared() { return SharedInstance<GB1_sCheckChain>::get(); }

    /// Clears every mark, runs the match search; a run found changes to the delete state.
    void enter(GameBoard1* board) override;
    /// Settles a board at rest that has not settled yet; otherwise changes to the drop state.
    void execute(GameBoard1* board, float seconds) override;

    /// Sets every gem's match mark to 0.
    static void clearSolutionMap(GameBoard1* board);
    /// Marks the runs of resting gems (1 clear, 2 bomb, 3 super); answers whether any exists.
    static bool checkMatch3(GameBoard1* board);
};
