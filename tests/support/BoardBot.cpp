#include "support/BoardBot.h"

#include "engine/render/SpriteBatchNode.h"
#include "slide/GameBoard2.h"
#include "support/BoardTestSupport.h"
#include "swap/GameBoard1.h"
#include "tap/GameBoard3.h"

namespace {

constexpr float kNoMovesPause = 2.5f;  // the "No Moves" caption's time
constexpr int kSize = 8;

// A slide the bot found: a row (else a column) `line` rotated by `shift` cells toward higher
// columns or rows, as the board's own move search rotates it.
struct Slide {
    bool row = false;
    int line = -1;
    int shift = 0;
};

// The size of the group of equal types that holds (col, row), clearing `seen` as it goes.
int groupSize(const int (&types)[kSize][kSize], bool (&seen)[kSize][kSize], int col, int row) {
    seen[col][row] = true;
    int size = 1;
    for (const auto& step : GameBoardFactory::kNeighbours) {
        const int c = col + step[0], r = row + step[1];
        if (c >= 0 && c < kSize && r >= 0 && r < kSize && !seen[c][r] &&
            types[c][r] == types[col][row])
            size += groupSize(types, seen, c, r);
    }
    return size;
}

// True when the arrangement holds a group of three or more.
bool holdsGroup(const int (&types)[kSize][kSize]) {
    bool seen[kSize][kSize] = {};
    for (int col = 0; col < kSize; ++col)
        for (int row = 0; row < kSize; ++row)
            if (!seen[col][row] && groupSize(types, seen, col, row) >= 3) return true;
    return false;
}

// The first slide in scan order (rows, then columns; lines and shifts ascending) that forms
// a group, skipping lines that hold a locked gem.
Slide findSlide(const GameBoardFactory& board) {
    int types[kSize][kSize];
    bool locked[kSize][kSize];
    for (int col = 0; col < kSize; ++col)
        for (int row = 0; row < kSize; ++row) {
            types[col][row] = board.getTileTypeAtXY(col, row);
            locked[col][row] = board.blocks->isNotNullAtXY(col, row) &&
                               board.blocks->getBlockAtXY(col, row)->locked;
        }
    for (const bool row : {true, false})
        for (int line = 0; line < kSize; ++line) {
            bool lineLocked = false;
            for (int i = 0; i < kSize; ++i) lineLocked |= row ? locked[i][line] : locked[line][i];
            if (lineLocked) continue;
            for (int shift = 1; shift < kSize; ++shift) {
                int moved[kSize][kSize];
                for (int col = 0; col < kSize; ++col)
                    for (int r = 0; r < kSize; ++r) {
                        const int toCol = row && r == line ? (col + shift) % kSize : col;
                        const int toRow = !row && col == line ? (r + shift) % kSize : r;
                        moved[toCol][toRow] = types[col][r];
                    }
                if (holdsGroup(moved)) return {row, line, shift};
            }
        }
    return {};
}

}  // namespace

BoardBot::BoardBot(GameBoardFactory* board, GameBoardFactoryDelegate* inner)
    : board_(board), inner_(inner) {
    board_->delegate = this;
}

void BoardBot::afterFrame(float seconds) {
    if (checkInvariants && fault.empty()) fault = boardInvariantFault(board_, false);
    if (restartIn_ >= 0.0f) {
        restartIn_ -= seconds;
        if (restartIn_ < 0.0f) board_->startGame();
        return;
    }
    // The hint state lasts through the bot's own swap: wait for it to end first.
    if (board_->currentState != board_->states.hint) {
        moveUnderway_ = false;
        return;
    }
    if (moveUnderway_) return;
    const STRUCT_TILE_INDEX hint = board_->getValidMove();
    if (hint.col < 0) return;
    if (checkInvariants && fault.empty()) fault = boardInvariantFault(board_, true);
    if (dynamic_cast<GameBoard1*>(board_))
        moveUnderway_ = playSwap(hint);
    else if (dynamic_cast<GameBoard2*>(board_))
        moveUnderway_ = playSlide();
    else
        moveUnderway_ = playTap(hint);
    movesPlayed += moveUnderway_;
}

bool BoardBot::playSwap(STRUCT_TILE_INDEX hint) {
    // The same gem named again right after its right swap was refused: try its down swap.
    const bool right = !(hint.col == lastCol_ && hint.row == lastRow_ && lastWasRight_);
    const engine::Point from = GameBoardFactory::positionOfBlock(hint);
    const engine::Point to =
        right ? engine::Point(from.x + 20.0f, from.y) : engine::Point(from.x, from.y - 20.0f);
    board_->touchBegan(from);
    board_->touchMoved(to);
    board_->touchEnd(to);
    lastCol_ = hint.col;
    lastRow_ = hint.row;
    lastWasRight_ = right;
    // A refused swap (off the board) leaves the gem at rest; the next frame tries down.
    return !board_->blocks->getBlock(hint)->stable;
}

bool BoardBot::playSlide() {
    const Slide slide = findSlide(*board_);
    if (slide.line < 0) return false;
    // The shorter way round: a shift of 5 is a drag of 3 cells the other way.
    const int cells = slide.shift <= kSize / 2 ? slide.shift : slide.shift - kSize;
    const float along = GameBoardFactory::kCell * cells;
    // A row moves right with a positive drag; a column rotated toward higher rows moves down.
    const STRUCT_TILE_INDEX start =
        slide.row ? STRUCT_TILE_INDEX{0, slide.line} : STRUCT_TILE_INDEX{slide.line, 0};
    const engine::Point from = GameBoardFactory::positionOfBlock(start);
    const engine::Point to =
        slide.row ? engine::Point(from.x + along, from.y) : engine::Point(from.x, from.y - along);
    board_->touchBegan(from);
    board_->touchMoved(to);
    board_->touchEnd(to);
    return board_->currentState != board_->states.hint;
}

bool BoardBot::playTap(STRUCT_TILE_INDEX hint) {
    const engine::Point at = GameBoardFactory::positionOfBlock(hint);
    board_->touchBegan(at);
    board_->touchEnd(at);
    return board_->currentState != board_->states.hint;
}

void BoardBot::addMoveScore(engine::Point point, int chain, float delay, int gems, int bombs,
                            int supers) {
    if (inner_) inner_->addMoveScore(point, chain, delay, gems, bombs, supers);
}

void BoardBot::addGroupScore(engine::Point point, int type, int chain, float delay, int count) {
    if (inner_) inner_->addGroupScore(point, type, chain, delay, count);
}

void BoardBot::addTileScore(engine::Point point, int type, int chain, float delay, bool timeBonus) {
    ++gemsScored;
    if (inner_) inner_->addTileScore(point, type, chain, delay, timeBonus);
}

void BoardBot::noMove() {
    ++noMoves;
    if (inner_) inner_->noMove();
    board_->endGame();
    restartIn_ = kNoMovesPause;
    lastCol_ = lastRow_ = -1;
}

void BoardBot::shakeScreenWithStrength(int strength) {
    if (inner_) inner_->shakeScreenWithStrength(strength);
}

std::string boardInvariantFault(const GameBoardFactory* board, bool atRest) {
    const bool unvisitedAtRest = dynamic_cast<const GameBoard3*>(board) != nullptr;
    const std::vector<std::string> faults = boardInvariantFaults(
        *board->blocks, *board->tileBatch, board->numberOfGemTypes(), atRest, unvisitedAtRest);
    return faults.empty() ? "" : faults.front();
}
