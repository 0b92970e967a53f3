/*
 * Turns a drag into a swap and follows it to its end. A drag past the threshold reaches
 * tileBeginMoved(), which trades the two gems in the grid at once and then animates them, while
 * runSwapEnd() times the matching stop method. That method puts the gems at rest, enters the check
 * state and reads the marks on both: if neither is marked, they trade back by the same route. The
 * stable flag keeps both gems out of another swap in the meantime.
 */
#include "swap/GameBoard1.h"

#include <cmath>

#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/core/Log.h"
#include "swap/GB1_States.h"
#include "swap/MatchGrid.h"

using namespace engine;

namespace {

constexpr float kDragThreshold = 13.333333f;  // a third of a cell
// Used for the gems' moves and for the board's delay alike, so the end of a swap runs as the gems
// arrive.
constexpr float kSwapSeconds = 0.2f;
constexpr int kSwapEndTag = 0x5a1;  // the board's pending swap ends

// The slot next to `index` in `direction` (row 0 is the top row).
STRUCT_TILE_INDEX neighbourOf(STRUCT_TILE_INDEX index, GameBoard1::MOVE_DIRECTION direction) {
    switch (direction) {
        case GameBoard1::MOVE_UP:
            return {index.col, index.row - 1};
        case GameBoard1::MOVE_DOWN:
            return {index.col, index.row + 1};
        case GameBoard1::MOVE_LEFT:
            return {index.col - 1, index.row};
        case GameBoard1::MOVE_RIGHT:
            return {index.col + 1, index.row};
    }
    return index;
}

}  // namespace

GameBoard1* GameBoard1::alloc() {
    auto* board = new GameBoard1();
    if (!board->init()) {
        delete board;
        return nullptr;
    }
    return board;
}

bool GameBoard1::initWithGameParams(GAME_PARAMS params) {
    if (!GameBoardFactory::initWithGameParams(params)) return false;
    buildBoard(params, {GB1_sDropTile::shared(), GB1_sFillTile::shared(), GB1_sCheckChain::shared(),
                        GB1_sDeleteAllTiles::shared(), GB1_sHint::shared()});
    return true;
}

int GameBoard1::numberOfGemTypes() const {
    return MatchGrid::kGemTypes;
}

// --- Touch and swaps ------------------------------------------------------------------------

void GameBoard1::touchBegan(Point point) {
    // A second touch during an active one must not move the start point the drag is measured from.
    if (touchActive) return;
    touchStart = point;
    touchActive = true;
}

void GameBoard1::touchMoved(Point point) {
    if (!touchActive) return;
    const float dx = point.x - touchStart.x;
    const float dy = point.y - touchStart.y;
    if (std::fabs(dx) < kDragThreshold && std::fabs(dy) < kDragThreshold) return;
    MOVE_DIRECTION direction;
    // The longer axis decides, and a tie goes to the horizontal one. For example, dx 10 and dy -14
    // pass the threshold through dy and give MOVE_DOWN, since y grows upwards here while row
    // numbers grow downwards.
    if (std::fabs(dy) > std::fabs(dx))
        direction = dy > 0 ? MOVE_UP : MOVE_DOWN;
    else
        direction = dx > 0 ? MOVE_RIGHT : MOVE_LEFT;
    tileBeginMoved(indexOfPoint(touchStart), direction);
    // Ending the touch here limits a drag to one attempt, even a refused one; the next needs a new
    // touch.
    touchActive = false;
}

void GameBoard1::touchEnd(Point) {
    touchActive = false;
}

void GameBoard1::tileBeginMoved(STRUCT_TILE_INDEX index, MOVE_DIRECTION direction) {
    // A start outside the grid (the very bottom or right edge) counts as an empty slot.
    if (!isOnGrid(index.col, index.row) || blocks->isNull(index)) {
        log("tileBeginMoved: currentTile == NULL, Returned");
        return;
    }
    TileClass* mover = blocks->getBlock(index);
    if (!mover->stable) {
        log("currentTile is moving or to be deleted");
        return;
    }
    const STRUCT_TILE_INDEX target = neighbourOf(index, direction);
    if (!isOnGrid(target.col, target.row)) {
        log("Invalid movement");
        return;
    }
    if (blocks->isNull(target)) {
        log("tileBeginMoved: targetTile == NULL, Returned");
        return;
    }
    TileClass* partner = blocks->getBlock(target);
    if (!partner->stable) {
        log("targetTile is moving or to be deleted");
        return;
    }

    const Point p1 = positionOfBlock(index);
    const Point p2 = positionOfBlock(target);
    // The grid holds the new layout from here on, before the gems have moved on screen. Both stay
    // unstable until the end callback, which is what refuses another swap of either one.
    blocks->swapBlocks(index, target);
    mover->stable = false;
    partner->stable = false;
    restStepDone = false;
    const auto swap = RefPtr<SwapTiles>::adopt(SwapTiles::alloc());
    swap->from = index;
    swap->to = target;
    mover->runAction(MoveTo::create(kSwapSeconds, p2));
    partner->runAction(MoveTo::create(kSwapSeconds, p1));
    runSwapEnd(swap.get(), mover, partner, false);
}

void GameBoard1::runSwapEnd(SwapTiles* swap, TileClass* mover, TileClass* partner, bool back) {
    // The end runs on the board, not on a gem: clearing a gem stops the gem's actions, and the
    // swap must end all the same. The callback owns the swap and both gems until it is gone.
    RefPtr<SwapTiles> heldSwap(swap);
    RefPtr<TileClass> heldMover(mover);
    RefPtr<TileClass> heldPartner(partner);
    auto end = CallFunc::create([this, heldSwap, heldMover, heldPartner, back] {
        if (back)
            tileSwapBackAnimationStop(heldSwap.get(), heldMover.get(), heldPartner.get());
        else
            tileSwapMoveAnimationStop(heldSwap.get(), heldMover.get(), heldPartner.get());
    });
    Action* action = runAction(Sequence::create(DelayTime::create(kSwapSeconds), end));
    action->setTag(kSwapEndTag);
}

// Several swaps can be under way at once under the same tag, so the stop repeats until no action
// with that tag is left.
void GameBoard1::cancelPendingMoves() {
    while (getActionByTag(kSwapEndTag)) stopActionByTag(kSwapEndTag);
}

void GameBoard1::markSwapTileStable(TileClass* tile, STRUCT_TILE_INDEX index) {
    // A gem cleared during the swap is leaving: it must never count as at rest again.
    if (blocks->isNotNull(index) && blocks->getBlock(index) == tile && !tile->deleting)
        tile->stable = true;
}

void GameBoard1::tileSwapMoveAnimationStop(SwapTiles* swap, TileClass* mover, TileClass* partner) {
    // The grid trade has put the partner in `from` and the mover in `to`, hence the crossed pairs;
    // after a swap back they are straight again.
    markSwapTileStable(partner, swap->from);
    markSwapTileStable(mover, swap->to);
    // Both gems must be at rest before this call, and the test below reads their marks straight
    // after it, so the check has to do its marking within changeState().
    changeState(GB1_sCheckChain::shared());

    const bool inPlace = blocks->isNotNull(swap->from) && blocks->getBlock(swap->from) == partner &&
                         blocks->isNotNull(swap->to) && blocks->getBlock(swap->to) == mover;
    // One marked gem is enough to let the move stand. A gem that has left its slot or is no longer
    // at rest also rules out the swap back, which would otherwise trade the wrong gems.
    if (inPlace && mover->stable && partner->stable && mover->matchMark == MARK_NONE &&
        partner->matchMark == MARK_NONE) {
        blocks->swapBlocks(swap->from, swap->to);
        mover->stable = false;
        partner->stable = false;
        restStepDone = false;
        partner->runAction(MoveTo::create(kSwapSeconds, positionOfBlock(swap->to)));
        mover->runAction(MoveTo::create(kSwapSeconds, positionOfBlock(swap->from)));
        runSwapEnd(swap, mover, partner, true);
    }
    // Otherwise the move stands; the swap is released with the callback that held it.
}

void GameBoard1::tileSwapBackAnimationStop(SwapTiles* swap, TileClass* mover, TileClass* partner) {
    markSwapTileStable(mover, swap->from);
    markSwapTileStable(partner, swap->to);
    changeState(GB1_sCheckChain::shared());
    // No further swap back follows, so this is where a fruitless swap lets the board settle,
    // provided nothing else is still moving.
    if (boardIsStable()) comeToRest();
}

// --- Move search ----------------------------------------------------------------------------

STRUCT_TILE_INDEX GameBoard1::getValidMove() {
    MatchGrid grid;
    for (int col = 0; col < cols; ++col)
        for (int row = 0; row < rows; ++row) grid.setType(col, row, getTileTypeAtXY(col, row));
    // findValidMove() writes through references into this pair and sets both to -1 when it finds
    // nothing.
    STRUCT_TILE_INDEX move{-1, -1};
    grid.findValidMove(move.col, move.row);
    return move;
}
