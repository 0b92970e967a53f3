/*
 * Plays a swap board by calling its touch methods directly, one attempt at most per frame.
 * afterFrame() drives everything, while the delegate methods count, forward to the optional inner
 * delegate and, for noMove(), schedule the restart that later afterFrame() calls count down. The
 * last hinted gem and direction are remembered between frames to choose between a right and a down
 * swap.
 */
#include "support/SwapBoardBot.h"

#include "engine/render/SpriteBatchNode.h"
#include "support/BoardTestSupport.h"
#include "swap/GB1_States.h"
#include "swap/GameBoard1.h"

namespace {
constexpr float kNoMovesPause = 2.5f;  // the "No Moves" caption's time
}

// The board keeps a pointer to this bot, so the bot must outlive the board's reporting.
SwapBoardBot::SwapBoardBot(GameBoard1* board, GameBoardFactoryDelegate* inner)
    : board_(board), inner_(inner) {
    board_->delegate = this;
}

void SwapBoardBot::afterFrame(float seconds) {
    if (checkInvariants && fault.empty()) fault = swapBoardInvariantFault(board_, false);
    // While a restart is pending no move is tried. The test below zero is strict: from 2.5 at 0.5
    // s a frame, the fifth call reaches 0.0 and still waits, and the sixth starts the game.
    if (restartIn_ >= 0.0f) {
        restartIn_ -= seconds;
        if (restartIn_ < 0.0f) board_->startGame();
        return;
    }
    // The hint state lasts through the bot's own swap: wait for it to end first.
    if (board_->currentState != GB1_sHint::shared()) {
        swapUnderway_ = false;
        return;
    }
    if (swapUnderway_) return;
    const STRUCT_TILE_INDEX hint = board_->getValidMove();
    if (hint.col < 0) return;
    // The stricter at-rest check fits here because no swap of the bot's is under way and the
    // touches have not yet disturbed the grid.
    if (checkInvariants && fault.empty()) fault = swapBoardInvariantFault(board_, true);
    // The same gem named again right after its right swap was refused: try its down swap.
    const bool right = !(hint.col == lastCol_ && hint.row == lastRow_ && lastWasRight_);
    const engine::Point from = board_->positionOfBlock(hint);
    const engine::Point to =
        right ? engine::Point(from.x + 20.0f, from.y) : engine::Point(from.x, from.y - 20.0f);
    board_->touchBegan(from);
    board_->touchMoved(to);
    board_->touchEnd(to);
    lastCol_ = hint.col;
    lastRow_ = hint.row;
    lastWasRight_ = right;
    // A refused swap (off the board) leaves the gem at rest; the next frame tries down.
    swapUnderway_ = !board_->blocks->getBlock(hint)->stable;
    movesPlayed += swapUnderway_;
}

void SwapBoardBot::addMoveScore(engine::Point point, int chain, float delay, int gems, int bombs,
                                int supers) {
    if (inner_) inner_->addMoveScore(point, chain, delay, gems, bombs, supers);
}

void SwapBoardBot::addGroupScore(engine::Point point, int type, int chain, float delay, int count) {
    if (inner_) inner_->addGroupScore(point, type, chain, delay, count);
}

void SwapBoardBot::addTileScore(engine::Point point, int type, int chain, float delay,
                                bool timeBonus) {
    ++gemsScored;
    if (inner_) inner_->addTileScore(point, type, chain, delay, timeBonus);
}

// The inner delegate hears of it before the game is ended. Forgetting the last gem makes the new
// board's first hint start with a right swap, even if it names the same slot.
void SwapBoardBot::noMove() {
    ++noMoves;
    if (inner_) inner_->noMove();
    board_->endGame();
    restartIn_ = kNoMovesPause;
    lastCol_ = lastRow_ = -1;
}

void SwapBoardBot::shakeScreenWithStrength(int strength) {
    if (inner_) inner_->shakeScreenWithStrength(strength);
}

std::string swapBoardInvariantFault(GameBoard1* board, bool atRest) {
    // Only the first fault is kept, as the caller needs just one to fail on.
    const std::vector<std::string> faults =
        boardInvariantFaults(*board->blocks, *board->tileBatch, board->numberOfGemTypes(), atRest);
    return faults.empty() ? "" : faults.front();
}
