/*
 * Runs the slide board on two grids: `blocks` holds the real arrangement and `queryMap` the one
 * being tested. A touch picks a line, each move shifts it on screen and rewrites only `queryMap`,
 * and the release either writes the turned line into `blocks` and enters the check step or moves
 * everything back. The same flood fill serves the drag, the check step and the search for a
 * possible move. It reads `queryMap` alone, so that grid must be filled before each search, and it
 * uses the gems' match marks as its record of visited slots.
 */
#include "slide/GameBoard2.h"

#include <algorithm>
#include <cmath>

#include "common/KoMath.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteBatchNode.h"
#include "presentation/RemoveFromParentAndCleanUp.h"
#include "slide/GB2_States.h"

using namespace engine;

namespace {

constexpr float kDeadZone = 10.0f;
constexpr float kDragLimit = 320.0f;  // one board length
// Below the 20 points at which cellsOf first answers 1, so a line with a locked gem gives a little
// but never reaches another shift.
constexpr float kLockedDragLimit = 10.0f;
constexpr float kSlideBackSeconds = 0.2f;
constexpr float kChainResetSeconds = 1.5f;
constexpr int kColumnSlide = 1;
constexpr int kRowSlide = 2;

// The line under a touch coordinate given in cells, kept on the grid: a touch that starts on
// the right or bottom edge of the board takes the last line.
int lineAt(float cells, int lines) {
    if (!(cells > 0.0f)) return 0;
    return cells < lines ? static_cast<int>(cells) : lines - 1;
}

// The offset in whole cells, halves rounded away from zero (19 points is 0, 20 is 1).
int cellsOf(float offset) {
    // The cast cuts toward zero, so positive offsets need the added 1. With 40-point cells, 20
    // gives 0 + 1 = 1, -19 gives -0.975 and so 0, -20 gives -1, and the drag limit of 320 gives
    // 8.5 and so 8.
    const float cells = (offset - 20.0f) / GameBoardFactory::kCell;
    return static_cast<int>(offset > 0.0f ? cells + 1.0f : cells);
}

// `value` modulo `count`, from 0 to count - 1.
int wrap(int value, int count) {
    // The % operator keeps the sign of `value`, so the count is added and the remainder taken
    // again: -3 of 8 gives -3, then 5.
    return ((value % count) + count) % count;
}

}  // namespace

GameBoard2* GameBoard2::alloc() {
    auto* board = new GameBoard2();
    if (!board->init()) {
        delete board;
        return nullptr;
    }
    return board;
}

bool GameBoard2::initWithGameParams(GAME_PARAMS params) {
    if (!GameBoardFactory::initWithGameParams(params)) return false;
    buildBoard(params, {GB2_sDropTile::shared(), GB2_sFillTile::shared(), GB2_sCheckChain::shared(),
                        GB2_sDeleteAllTiles::shared(), GB2_sHint::shared()});
    // Made at the largest size; the searches use only its first `cols` by `rows` slots.
    queryMap =
        RefPtr<Blocks>::adopt(Blocks::initWithColsAndRows(Blocks::kMaxCols, Blocks::kMaxRows));
    return true;
}

int GameBoard2::numberOfGemTypes() const {
    return kGemTypes;
}

bool GameBoard2::boardIsStable() {
    if (!GameBoardFactory::boardIsStable()) return false;
    log("board is stable");
    return true;
}

void GameBoard2::restartChainAtRest() {
    // A reset already pending keeps its time.
    schedule(&GameBoardFactory::resetChainCount, kChainResetSeconds);
}

// --- The slide gesture ----------------------------------------------------------------------

STRUCT_TILE_INDEX GameBoard2::lineSlot(int i) const {
    return slideDirection == kColumnSlide ? STRUCT_TILE_INDEX{slideCol, i}
                                          : STRUCT_TILE_INDEX{i, slideRow};
}

STRUCT_TILE_INDEX GameBoard2::copySlot(int set, int i) const {
    // The sign flips between the directions. With 8 lines and i = 2, set 0 stands at row 10 of a
    // column slide but at column -6 of a row slide; set 1 stands at row -6 and column 10.
    const int beyond = set == 0 ? 1 : -1;  // set 0 below a column, left of a row
    return slideDirection == kColumnSlide ? STRUCT_TILE_INDEX{slideCol, i + beyond * rows}
                                          : STRUCT_TILE_INDEX{i - beyond * cols, slideRow};
}

void GameBoard2::touchBegan(Point point) {
    if (touchActive) return;
    // prepareForQuery also fills the second grid, so a release without any move tests the grid as
    // it stands.
    if (!boardIsStable() || !prepareForQuery()) return;
    log("Touch begin");
    // With no state set the board's steps pause; slideBack or keepSlide sets one again, so an
    // accepted touch has to finish through touchEnd or forgetTouch.
    changeState(nullptr);
    touchStart = point;
    touchActive = true;
    tileShifted = 0;
    lineLocked = false;
    slideDirection = 0;
    // Rows count from the top while y grows upward: with 8 rows of 40 points, y = 310 gives 0.25
    // and so row 0.
    slideRow = lineAt(rows - point.y / kCell, rows);
    slideCol = lineAt(point.x / kCell, cols);
}

void GameBoard2::touchMoved(Point point) {
    if (!touchActive) return;
    const float dx = point.x - touchStart.x;
    const float dy = point.y - touchStart.y;
    if (slideDirection == 0) {
        if (std::fabs(dy) < kDeadZone && std::fabs(dx) < kDeadZone) return;
        // Fixed for the rest of the touch, even if the finger turns; equal distances count as a
        // row slide. It must be set before makeWrapCopies, which finds the line's slots through
        // it.
        slideDirection = std::fabs(dy) > std::fabs(dx) ? kColumnSlide : kRowSlide;
        makeWrapCopies();
    }
    // makeWrapCopies has already noted a locked gem, so even the first move is held to the short
    // limit.
    const float limit = lineLocked ? kLockedDragLimit : kDragLimit;
    const float offset = std::clamp(slideDirection == kColumnSlide ? dy : dx, -limit, limit);
    positionLine(offset);

    const int shift = cellsOf(offset);
    // The picture follows each move, but the search runs only when the line reaches another whole
    // cell.
    if (shift == tileShifted) return;
    tileShifted = shift;
    rewriteQueryLine(shift);
    const int length = slideDirection == kColumnSlide ? rows : cols;
    for (int i = 0; i < length; ++i) {
        // checkForMatches stops the wobble only of gems on the second grid. Those that this shift
        // pushed out of view are no longer there, so the whole line and its copies are stilled
        // here.
        blocks->getBlock(lineSlot(i))->changeVisualEffect(TILE_VISUAL_NONE, 0.0f);
        for (auto& set : wrapCopies) set[i]->changeVisualEffect(TILE_VISUAL_NONE, 0.0f);
    }
    checkForMatches();
    log("tileShifted=%d", shift);
    // Clears the marks only: the groups keep wobbling until the shift changes or the touch ends.
    queryResetToNormal();
}

void GameBoard2::touchEnd(Point) {
    if (!touchActive) return;
    // The second grid still holds the arrangement of the last touchMoved, and that decides; the
    // release point is not read.
    const int grouped = checkForMatches();
    queryResetToNormal();
    if (grouped == 0)
        slideBack();
    else
        keepSlide();
    touchActive = false;
}

void GameBoard2::forgetTouch() {
    if (!touchActive) return;
    // Only gems on view wobble, and those are the ones the second grid holds.
    for (int col = 0; col < cols; ++col)
        for (int row = 0; row < rows; ++row)
            queryMap->getBlockAtXY(col, row)->changeVisualEffect(TILE_VISUAL_NONE, 0.0f);
    // Comes after the wobble is stopped, because it points the second grid back at the grid and
    // the copies could then no longer be reached through it.
    slideBack();
    touchActive = false;
}

void GameBoard2::makeWrapCopies() {
    const int length = slideDirection == kColumnSlide ? rows : cols;
    for (int i = 0; i < length; ++i) {
        const TileClass* gem = blocks->getBlock(lineSlot(i));
        // One locked gem is enough to hold the whole line; touchBegan cleared the flag.
        lineLocked |= gem->locked;
        for (int set = 0; set < 2; ++set) {
            // A copy shows its gem's type and effect, not its time bonus or lock.
            TileClass* copy = TileClass::initWithType(gem->type, kCell);
            wrapCopies[set][i] = copy;
            copy->setPosition(positionOfBlock(copySlot(set, i)));
            copy->stable = true;  // so that it can wobble
            tileBatch->addChild(copy);
            copy->changeEffect(gem->effect, 0.0f);
        }
    }
}

void GameBoard2::positionLine(float offset) {
    const Point move = slideDirection == kColumnSlide ? Point(0.0f, offset) : Point(offset, 0.0f);
    const int length = slideDirection == kColumnSlide ? rows : cols;
    for (int i = 0; i < length; ++i) {
        TileClass* gem = blocks->getBlock(lineSlot(i));
        // A move still running, such as that of slideBack, would go on changing the position. The
        // place is worked out from the slot and the total offset, so repeated moves add up no
        // error.
        gem->stopAllActions();
        gem->setPosition(positionOfBlock(lineSlot(i)) + move);
        for (int set = 0; set < 2; ++set) {
            TileClass* copy = wrapCopies[set][i];
            copy->stopAllActions();
            copy->setPosition(positionOfBlock(copySlot(set, i)) + move);
        }
    }
}

void GameBoard2::rewriteQueryLine(int shift) {
    // A column slide by s brings the gem of row r + s to row r; a row slide brings the gem of
    // column c - s to column c. Past an end, a copy stands in.
    const bool column = slideDirection == kColumnSlide;
    const int length = column ? rows : cols;
    for (int i = 0; i < length; ++i) {
        // On a column of 8 at shift 2, slot 7 needs gem 9, which is the set 0 copy of gem 1. On a
        // row at shift 2, slot 0 needs gem -2, the set 0 copy of gem 6. Shifts stay within one
        // line length, so the copy index stays within the line.
        const int k = column ? i + shift : i - shift;
        TileClass* shown = nullptr;
        if (k >= 0 && k < length)
            shown = blocks->getBlock(lineSlot(k));
        else if (k >= length)
            shown = wrapCopies[column ? 0 : 1][k - length];
        else
            shown = wrapCopies[column ? 1 : 0][k + length];
        const STRUCT_TILE_INDEX slot = lineSlot(i);
        putInQueryMap(shown, slot.col, slot.row);
    }
}

void GameBoard2::slideBack() {
    // A touch that never left the dead zone made no copies and moved nothing; only the state has
    // to be set again.
    if (slideDirection != 0) {
        const int length = slideDirection == kColumnSlide ? rows : cols;
        for (int i = 0; i < length; ++i) {
            TileClass* gem = blocks->getBlock(lineSlot(i));
            gem->stopAllActions();
            // The drag never changed `blocks`, so each gem's own slot is still its old place.
            gem->runAction(MoveTo::create(kSlideBackSeconds, positionOfBlock(lineSlot(i))));
            for (int set = 0; set < 2; ++set) {
                TileClass* copy = wrapCopies[set][i];
                copy->stopAllActions();
                copy->runAction(Sequence::create(
                    MoveTo::create(kSlideBackSeconds, positionOfBlock(copySlot(set, i))),
                    RemoveFromParentAndCleanUp::action()));
                // Cleared now although the copy lives until its move ends, since the sequence then
                // removes it and a kept pointer would dangle.
                wrapCopies[set][i] = nullptr;
            }
        }
        // The copies are about to go: the second grid keeps no pointer to them.
        pointQueryMapAtGrid();
    }
    changeState(states.hint);
}

void GameBoard2::keepSlide() {
    const bool column = slideDirection == kColumnSlide;
    const int length = column ? rows : cols;
    TileClass* line[Blocks::kMaxCols];
    // The line is read in full first, because writing one slot replaces a gem that another slot
    // still needs.
    for (int i = 0; i < length; ++i) line[i] = blocks->getBlock(lineSlot(i));
    for (int i = 0; i < length; ++i) {
        const STRUCT_TILE_INDEX slot = lineSlot(i);
        // The same turn as in rewriteQueryLine, with real gems in place of the copies: on a column
        // of 8 at shift -3, slot 1 takes gem -2, which wraps to 6.
        TileClass* gem = line[wrap(column ? i + tileShifted : i - tileShifted, length)];
        blocks->setBlockToNull(slot);
        blocks->setBlockTile(gem, slot);
        gem->stopAllActions();
        // A gem that wrapped round jumps to where its copy was shown; the copies are hidden in the
        // same call, so the line seems only to settle into its cells.
        gem->setPosition(positionOfBlock(slot));
        for (auto& set : wrapCopies) {
            TileClass* copy = set[i];
            // A bomb copy's glow lives in the glow batch, outside the node that is hidden.
            copy->changeEffect(TILE_EFFECT_NORMAL, 0.0f);
            copy->setVisible(false);
            copy->deleteAfter2Secs();
            set[i] = nullptr;
        }
    }
    // On a board at rest, the check step points the second grid back at the grid's gems, which
    // drops its pointers to the copies before they are freed, and searches again for the marks
    // that touchEnd cleared.
    changeState(GB2_sCheckChain::shared());
}

// --- The group search -----------------------------------------------------------------------

void GameBoard2::putInQueryMap(TileClass* tile, int col, int row) {
    if (queryMap->isNotNullAtXY(col, row)) queryMap->setBlockToNullAtXY(col, row);
    // A null tile leaves the slot empty, which the search treats as no neighbour.
    if (tile) queryMap->setBlockTileAtXY(tile, col, row);
}

void GameBoard2::pointQueryMapAtGrid() {
    for (int col = 0; col < cols; ++col)
        for (int row = 0; row < rows; ++row)
            putInQueryMap(
                blocks->isNotNullAtXY(col, row) ? blocks->getBlockAtXY(col, row) : nullptr, col,
                row);
}

bool GameBoard2::prepareForQuery() {
    // A refusal leaves the second grid as the last search had it.
    if (!boardIsStable()) return false;
    pointQueryMapAtGrid();
    return true;
}

int GameBoard2::checkForMatches() {
    if (!boardIsStable()) return 0;
    // Every gem has to be unvisited before the first fill starts, since a fill stops at any other
    // mark.
    for (int col = 0; col < cols; ++col)
        for (int row = 0; row < rows; ++row) {
            TileClass* gem = queryMap->getBlockAtXY(col, row);
            gem->changeVisualEffect(TILE_VISUAL_NONE, 0.0f);
            gem->matchMark = MARK_UNVISITED;
        }
    int total = 0;
    for (int col = 0; col < cols; ++col)
        for (int row = 0; row < rows; ++row) {
            // Only the first slot of a group that the scan meets gets its size; the others answer
            // 0. Groups of 3 and 5 therefore add up to 8, and a single gem or a pair keeps
            // MARK_NONE.
            const int grouped = findMatchesAtXY(col, row);
            if (grouped < 3) continue;
            // Runs before the special marks are set, because it puts MARK_DELETE on the first gem
            // too and the bomb or super mark then replaces it.
            showMatchesAtXY(col, row);
            total += grouped;
            // The group's first gem in this scan (leftmost column, topmost gem) turns special.
            if (grouped == 4) queryMap->getBlockAtXY(col, row)->matchMark = MARK_MAKE_BOMB;
            if (grouped >= 5) queryMap->getBlockAtXY(col, row)->matchMark = MARK_MAKE_SUPER;
        }
    return total;
}

bool GameBoard2::holdsTypeAtXY(int type, int col, int row) const {
    // The bounds come first, since the neighbours of an edge slot lie outside the grid.
    return isOnGrid(col, row) && queryMap->isNotNullAtXY(col, row) &&
           queryMap->getBlockAtXY(col, row)->type == type;
}

int GameBoard2::findMatchesAtXY(int col, int row) {
    if (queryMap->isNullAtXY(col, row)) return 0;
    TileClass* gem = queryMap->getBlockAtXY(col, row);
    if (gem->matchMark != MARK_UNVISITED) return 0;
    // Set before the neighbours are visited; otherwise two gems of one type would call each other
    // without end.
    gem->matchMark = MARK_NONE;  // visited
    int count = 1;
    // Size counts joined gems, not lines: a block of two by two answers 4, as a straight four
    // does.
    for (const auto& step : kNeighbours)
        if (holdsTypeAtXY(gem->type, col + step[0], row + step[1]))
            count += findMatchesAtXY(col + step[0], row + step[1]);
    return count;
}

void GameBoard2::showMatchesAtXY(int col, int row) {
    TileClass* gem = queryMap->getBlockAtXY(col, row);
    // MARK_NONE means counted by findMatchesAtXY but not shown yet, so that fill has to run first.
    // Changing the mark also keeps this fill from coming back to the gem.
    if (gem->matchMark == MARK_NONE) {
        gem->matchMark = MARK_DELETE;
        gem->changeVisualEffect(TILE_VISUAL_WOBBLE, 0.0f);
    } else if (gem->matchMark != MARK_MAKE_BOMB && gem->matchMark != MARK_MAKE_SUPER) {
        return;  // already shown, or not in a group
    }
    for (const auto& step : kNeighbours)
        if (holdsTypeAtXY(gem->type, col + step[0], row + step[1]))
            showMatchesAtXY(col + step[0], row + step[1]);
}

void GameBoard2::queryResetToNormal() {
    for (int col = 0; col < cols; ++col)
        for (int row = 0; row < rows; ++row) {
            // Both grids are walked because they differ during a slide: at shift 2, two copies
            // stand in the second grid and two of the line's own gems are missing from it.
            if (blocks->isNullAtXY(col, row)) continue;
            if (queryMap->isNotNullAtXY(col, row))
                queryMap->getBlockAtXY(col, row)->matchMark = MARK_NONE;
            blocks->getBlockAtXY(col, row)->matchMark = MARK_NONE;
        }
}

// --- The move search ------------------------------------------------------------------------

bool GameBoard2::lineHoldsLockedGem(int line, bool row) const {
    const int length = row ? cols : rows;
    for (int i = 0; i < length; ++i) {
        const int col = row ? i : line;
        const int r = row ? line : i;
        if (blocks->isNotNullAtXY(col, r) && blocks->getBlockAtXY(col, r)->locked) return true;
    }
    return false;
}

void GameBoard2::putTurnedLineInQueryMap(int line, bool row, int shift) {
    const int length = row ? cols : rows;
    for (int i = 0; i < length; ++i) {
        const int col = row ? i : line, r = row ? line : i;
        TileClass* gem = blocks->isNotNullAtXY(col, r) ? blocks->getBlockAtXY(col, r) : nullptr;
        // No copies are needed, as nothing moves on screen: in a line of 8 at shift 3, gem 6 goes
        // to slot (6 + 3) % 8 = 1. Shifts here are never negative, so a plain % is enough.
        if (row)
            putInQueryMap(gem, (i + shift) % length, line);
        else
            putInQueryMap(gem, line, (i + shift) % length);
    }
}

STRUCT_TILE_INDEX GameBoard2::getValidMove() {
    // Every gem but those of the line under test stays in its own slot of the second grid.
    pointQueryMapAtGrid();
    STRUCT_TILE_INDEX chosen{-1, -1};
    const int first = KoMath::RandomIntStartAtendAt(0, 1);
    // An even pass tests rows and an odd one columns, so passes 0 and 1 or passes 1 and 2 both
    // cover the two kinds, in either order.
    for (int pass = first; pass <= first + 1; ++pass) {
        const bool rowSlides = pass % 2 == 0;
        const int lines = rowSlides ? rows : cols;
        const int start = KoMath::RandomIntStartAtendAt(0, lines - 1);
        for (int l = 0; l < lines; ++l) {
            const int line = (start + l) % lines;
            // A line with a locked gem is tested only as it stands. For the others, the shifts
            // toward higher slots cover both directions: in a line of 8, shift 7 is one cell back.
            const int shifts = lineHoldsLockedGem(line, rowSlides) ? 1 : (rowSlides ? cols : rows);
            for (int shift = 0; shift < shifts; ++shift) {
                putTurnedLineInQueryMap(line, rowSlides, shift);
                // The turned line holds the same gems as the grid, so this resets every gem on the
                // second grid; the fills of the previous shift left them visited.
                setEveryMatchMark(MARK_UNVISITED);
                for (int col = 0; col < cols; ++col)
                    for (int row = 0; row < rows; ++row)
                        if (findMatchesAtXY(col, row) >= 3 &&
                            (chosen.col < 0 || KoMath::RandomBoolean()))
                            chosen = {col, row};
            }
            // Puts the line back before the next one is tested, because the second grid is filled
            // from the grid only once, at the start.
            putTurnedLineInQueryMap(line, rowSlides, 0);
        }
    }
    // The slot is where the group would lie after the slide. Later finds weigh more: of three
    // groups found, the first two are chosen with a chance of 1/4 each and the last with 1/2.
    return chosen;
}
