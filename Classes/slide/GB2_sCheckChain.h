// GB2_sCheckChain: the slide board's check step. On a board at rest it runs the group search
// on the grid's own gems and hands the groups to the delete pass; finding none it stays, and
// the next frame goes back to dropping (or settles a board that came to rest without a
// landing). On a board that is not at rest it searches nothing: it clears every mark left by
// an earlier pass, so no gem is scored twice, and passes to the delete pass, which then
// reports nothing and lets the board drop.
#pragma once

#include "board/BoardState.h"
#include "common/SharedInstance.h"

class GB2_sCheckChain : public GB2_State {
public:
    /// The one instance, made on the first call.
    static GB2_sCheckChain* shared() { return SharedInstance<GB2_sCheckChain>::get(); }

    /// The group search at rest; the delete pass when it found groups or the board moves.
    void enter(GameBoardFactory* board) override;
    /// Settles a board at rest that has not settled yet; otherwise changes to the drop step.
    void execute(GameBoardFactory* board, float seconds) override;
};
