#include "slide/GB2_sCheckChain.h"

#include "slide/GB2_States.h"
#include "slide/GameBoard2.h"

void GB2_sCheckChain::enter(GameBoardFactory* board) {
    auto* slideBoard = static_cast<GameBoard2*>(board);  // only the slide board runs it
    if (slideBoard->prepareForQuery()) {
        if (slideBoard->checkForMatches() == 0) return;
    } else {
        // Marks a detonation left on gems it already cleared, on the grid's own gems (the
        // second grid holds whatever the last search tested).
        board->setEveryMatchMark(MARK_NONE);
    }
    board->changeState(GB2_sDeleteTile::shared());
}

void GB2_sCheckChain::execute(GameBoardFactory* board, float) {
    if (!board->restStepDone && board->settleIfAtRest()) return;
    board->changeState(GB2_sDropTile::shared());
}
