/*
 * Clears a group of equal gems when a tap is released on one of them. The release marks the
 * connected group by a recursive search; a group that is too small is unmarked again, while a
 * larger one may get a bomb or super place before the delete state takes over. The gems' matchMark
 * is both the search's visited flag and its result, so prepareForQuery() has to come before each
 * search. getValidMove() uses the same search on every slot to find a hint.
 */
#include "tap/GameBoard3.h"

#include "common/KoMath.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/core/Log.h"
#include "tap/GB3_States.h"

using namespace engine;

namespace {

constexpr int kSmallestGroup = 3;
constexpr int kBombGroup = 7;   // 7 or 8 gems leave a bomb
constexpr int kSuperGroup = 9;  // 9 or more leave a super gem
constexpr float kChainResetSeconds = 1.5f;

}  // namespace

GameBoard3* GameBoard3::alloc() {
    auto* board = new GameBoard3();
    if (!board->init()) {
        delete board;
        return nullptr;
    }
    return board;
}

bool GameBoard3::initWithGameParams(GAME_PARAMS params) {
    if (!GameBoardFactory::initWithGameParams(params)) return false;
    buildBoard(params, {GB3_sDropTile::shared(), GB3_sFillTile::shared(), nullptr,
                        GB3_sDeleteAllTiles::shared(), GB3_sHint::shared()});
    return true;
}

int GameBoard3::numberOfGemTypes() const {
    return kGemTypes;
}

// --- The tap --------------------------------------------------------------------------------

void GameBoard3::touchBegan(Point) {
    if (!touchActive) touchActive = true;
}

void GameBoard3::touchMoved(Point) {}

void GameBoard3::touchEnd(Point point) {
    if (!touchActive) return;
    touchActive = false;
    const STRUCT_TILE_INDEX slot = indexOfPoint(point);
    const int col = slot.col, row = slot.row;
    // Only the column is tested here; findMatchesAtXY() checks both coordinates and answers 0 for
    // a slot off the grid.
    if (col >= 0) checkForMatchesAtXY(col, row);
    // Whether or not the tap cleared anything, the chain resets 1.5 s after it.
    unschedule(&GameBoardFactory::resetChainCount);
    schedule(&GameBoardFactory::resetChainCount, kChainResetSeconds);
}

void GameBoard3::forgetTouch() {
    touchActive = false;
}

int GameBoard3::checkForMatchesAtXY(int col, int row) {
    prepareForQuery();
    const int size = findMatchesAtXY(col, row);
    // An empty slot or a gem being cleared gives size 0 and also leaves here, so the draw below
    // has a range of at least 1 to 3.
    if (size < kSmallestGroup) {
        queryResetToNormal();
        return 0;
    }
    // Drawn for every group, so the draws after it stay the same whatever the group's size.
    const int nth = KoMath::RandomIntStartAtendAt(1, size);
    if (size >= kSuperGroup)
        markSpecialGem(nth, MARK_MAKE_SUPER);
    else if (size >= kBombGroup)
        markSpecialGem(nth, MARK_MAKE_BOMB);
    changeState(GB3_sDeleteTile::shared());
    return size;
}

// Counts the group's gems from 1, bottom row first and left to right. For nth = 3 the third gem
// marked MARK_DELETE takes the new mark and the rest keep theirs; since nth is at most the group's
// size, the count reaches it.
void GameBoard3::markSpecialGem(int nth, int mark) {
    int counted = 0;
    for (int row = rows - 1; row >= 0; --row)
        for (int col = 0; col < cols; ++col) {
            if (blocks->isNullAtXY(col, row)) continue;
            TileClass* gem = blocks->getBlockAtXY(col, row);
            if (gem->matchMark == MARK_DELETE && ++counted == nth) {
                gem->matchMark = mark;
                return;
            }
        }
}

int GameBoard3::findMatchesAtXY(int col, int row) {
    if (!isOnGrid(col, row) || blocks->isNullAtXY(col, row)) return 0;
    TileClass* gem = blocks->getBlockAtXY(col, row);
    if (gem->matchMark != MARK_UNVISITED || gem->deleting) return 0;
    // Marking comes before the recursion: two equal neighbours would otherwise keep calling each
    // other without end. It also means each gem is counted once, however many paths lead to it.
    gem->matchMark = MARK_DELETE;
    int count = 1;
    for (const auto& step : kNeighbours) {
        const int c = col + step[0], r = row + step[1];
        if (!isOnGrid(c, r) || blocks->isNullAtXY(c, r)) continue;
        const TileClass* next = blocks->getBlockAtXY(c, r);
        // A neighbour that is being cleared can pass this test, but the call then answers 0 and
        // the search does not spread through it.
        if (next->matchMark == MARK_UNVISITED && next->type == gem->type)
            count += findMatchesAtXY(c, r);
    }
    return count;
}

bool GameBoard3::prepareForQuery() {
    setEveryMatchMark(MARK_UNVISITED);
    return true;
}

void GameBoard3::queryResetToNormal() {
    setEveryMatchMark(MARK_NONE);
}

// --- Rest and the move search -----------------------------------------------------------------

bool GameBoard3::boardIsStable() {
    for (int col = 0; col < cols; ++col)
        for (int row = 0; row < rows; ++row) {
            if (blocks->isNullAtXY(col, row)) {
                log("board is unstable, a hole is found");
                return false;
            }
            const TileClass* gem = blocks->getBlockAtXY(col, row);
            if (!gem->stable) return false;
            // A tap that clears a group does not reset the gems outside it, so MARK_UNVISITED
            // counts as normal here; another mark means a gem still waiting to be cleared.
            if (gem->matchMark != MARK_UNVISITED && gem->matchMark != MARK_NONE) {
                log("board is unstable, a tile is abnormal %d,%d status=%d", col, row,
                    gem->matchMark);
                return false;
            }
        }
    log("board is stable");
    // This query has a side effect: each time the whole grid passes, it calls placeStartSpecials()
    // before answering.
    placeStartSpecials();
    return true;
}

void GameBoard3::dropTileDone(TileClass* tile) {
    if (!landTile(tile)) return;
    // While the board cannot settle, each landing enters the drop state again, so gaps that had to
    // wait for moving gems get another look.
    if (!settleIfAtRest()) changeState(states.drop);
}

STRUCT_TILE_INDEX GameBoard3::getValidMove() {
    STRUCT_TILE_INDEX chosen{-1, -1};
    for (int row = rows - 1; row >= 0; --row)
        for (int col = 0; col < cols; ++col) {
            // Marks reset before each slot: every gem of a group is a candidate.
            prepareForQuery();
            // The first candidate is taken outright and each later one replaces it once in ten
            // draws. If a single group of three is the only one, its gems are chosen with chances
            // of 0.81, 0.09 and 0.10 in scan order.
            if (findMatchesAtXY(col, row) >= kSmallestGroup &&
                (chosen.col < 0 || KoMath::RandomIntStartAtendAt(1, 10) == 1))
                chosen = {col, row};
        }
    // The search overwrites the mark of every gem on the board, so it must not run while marks are
    // waiting for the delete pass.
    queryResetToNormal();
    return chosen;
}

FiniteTimeAction* GameBoard3::superEnergyAction() const {
    // The steps run in turn: 0.7 s of growth to 1.6 times the size, slowing towards its end, then
    // a 0.4 s fade, 1.1 s in all.
    return Sequence::create(EaseSineOut::create(ScaleTo::create(0.7f, 1.6f)),
                            FadeOut::create(0.4f));
}
