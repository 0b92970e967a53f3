// GB1_sCheckChain: the swap board's check step. It runs the run search when it becomes
// current and hands over to the delete pass if anything matched. Otherwise the next frame goes
// back to dropping, unless the board has come to rest without a landing (a board loaded
// full): then it settles as a landing would.
#pragma once

#include "board/BoardState.h"
#include "common/SharedInstance.h"

class GB1_sCheckChain : public GB1_State {
public:
    /// The one instance, made on the first call.
    static GB1_sCheckChain* shared() { return SharedInstance<GB1_sCheckChain>::get(); }

    /// Clears every mark, runs the run search; a run found changes to the delete pass.
    void enter(GameBoardFactory* board) override;
    /// Settles a board at rest that has not settled yet; otherwise changes to the drop step.
    void execute(GameBoardFactory* board, float seconds) override;

    /// Marks the runs of resting gems (MARK_DELETE, MARK_MAKE_BOMB, MARK_MAKE_SUPER); answers
    /// whether any exists.
    static bool checkMatch3(GameBoardFactory* board);
};
