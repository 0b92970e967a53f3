/*
 * Sweeps the grid once, giving each cleared gem a later delay so that the effects play in sequence
 * although the logic finishes in a single call. Blasts recurse: clearing a neighbour may detonate
 * it, which clears its own neighbours in turn. The done table ties this together, ending the
 * recursion and keeping a gem from being counted twice, while the per-type sums gathered on the
 * way feed the group and move reports at the end.
 */
#include "board/DeleteTileState.h"

#include <algorithm>
#include <cstdlib>

#include "engine/render/SpriteBatchNode.h"

namespace {

// The swap board's run search may leave 4 on a super gem's place; it is read as 3.
constexpr int kMarkMakeSuperToo = MARK_MAKE_SUPER + 1;

}  // namespace

void DeleteTileState::enter(GameBoardFactory* board) {
    if (passInEnter_) execute(board, 0.0f);
}

void DeleteTileState::clearCounts() {
    // The state object outlives a pass, so stale done flags would make the next pass skip those
    // slots.
    for (auto& column : done)
        for (bool& handled : column) handled = false;
    for (int t = 0; t < GameBoardFactory::kMaxGemTypes; ++t) {
        typeCount[t] = 0;
        typeSumX[t] = typeSumY[t] = 0.0f;
    }
    bombCount = superCount = 0;
}

void DeleteTileState::execute(GameBoardFactory* board, float) {
    clearCounts();
    float delay = 0.0f;
    for (int row = rows - 1; row >= 0; --row) {
        for (int col = 0; col < cols; ++col) {
            if (!checkTileStableAtXY(col, row, board)) continue;
            TileClass* tile = board->blocks->getBlockAtXY(col, row);
            const int mark = tile->matchMark;
            if (mark < MARK_DELETE || mark > kMarkMakeSuperToo) continue;
            // Cleared before any detonation, so the mark cannot trigger this gem again in a later
            // pass.
            tile->matchMark = MARK_NONE;
            // Special gems are tried first, so a marked bomb or super gem detonates even when its
            // mark asks for a new special gem. The sweep's own delay does not advance for it,
            // since the blast runs on its own copy.
            if (checkTileIsSuperAtXY(col, row, board, delay) ||
                checkTileIsBombAtXY(col, row, board, delay))
                continue;
            // This also covers a gem about to become a bomb or super gem: later blasts in this
            // pass neither clear nor detonate it.
            done[col][row] = true;
            updateDeleteCountAtXY(col, row, board, delay);
            if (mark == MARK_DELETE) {
                tile->deleteEffectWithDelay(delay);
            } else {
                board->tileBatch->reorderChild(tile, 1);
                if (mark == MARK_MAKE_BOMB) {
                    board->showFormBombEffectOnNode(tile);
                    tile->changeEffect(TILE_EFFECT_BOMB, delay);
                } else {
                    board->showFormSuperEffectOnNode(tile);
                    tile->changeEffect(TILE_EFFECT_SUPER, delay);
                }
            }
            delay += 0.05f;
        }
    }
    // Starts from the delay the sweep ended with, so group scores follow the sweep's own steps.
    reportGroupsAndMove(board, delay);
    board->dropTiles();
}

void DeleteTileState::reportGroupsAndMove(GameBoardFactory* board, float delay) {
    int total = 0;
    float sumX = 0.0f, sumY = 0.0f;
    for (int t = 0; t < board->numberOfGemTypes(); ++t) {
        const int n = typeCount[t];
        // Skipping absent types also avoids dividing by zero below.
        if (n <= 0) continue;
        delay += 0.05f;
        // The score appears at the group's average position: gems at x 20, 60 and 100 give 180 / 3
        // = 60.
        board->addGroupScore(engine::Point(typeSumX[t] / n, typeSumY[t] / n), t, delay, n);
        total += n;
        sumX += typeSumX[t];
        sumY += typeSumY[t];
    }
    if (total > 0)
        board->addMoveScore(engine::Point(sumX / total, sumY / total), delay + 0.05f, total,
                            bombCount, superCount);
}

bool DeleteTileState::checkTileStableAtXY(int col, int row, GameBoardFactory* board) const {
    // Must come first: blasts pass positions beyond the edges, which would index done out of
    // bounds.
    if (!GameBoardFactory::isOnGrid(col, row)) return false;
    if (board->blocks->isNullAtXY(col, row) || done[col][row]) return false;
    // A gem that an earlier pass is clearing stays in its slot a while; it is no longer open.
    return !board->blocks->getBlockAtXY(col, row)->deleting;
}

void DeleteTileState::updateDeleteCountAtXY(int col, int row, GameBoardFactory* board,
                                            float delay) {
    TileClass* tile = board->blocks->getBlockAtXY(col, row);
    // Uses the slot's position rather than the gem's current one, so a gem in motion does not
    // shift the averages.
    const engine::Point point = GameBoardFactory::positionOfBlock(STRUCT_TILE_INDEX{col, row});
    const int t = tile->type;
    typeCount[t] += 1;
    typeSumX[t] += point.x;
    typeSumY[t] += point.y;
    board->addTileScore(point, t, delay, tile->timeBonus);
}

bool DeleteTileState::checkTileIsSuperAtXY(int col, int row, GameBoardFactory* board, float delay) {
    if (board->blocks->getBlockAtXY(col, row)->effect != TILE_EFFECT_SUPER) return false;
    superCount += 1;
    // Marks this gem done before the blast spreads, so two super gems in one row cannot set each
    // other off endlessly.
    float d = startDetonationAtXY(col, row, board, delay);
    board->effectGemSuper(STRUCT_TILE_INDEX{col, row}, d);
    // Outward one cell per 0.05 s, far enough to reach every edge.
    for (int k = 1; k < std::max(cols, rows); ++k) {
        // With a delay of 0.10 the gem itself vanishes at 0.15 and its direct neighbours at 0.20.
        d += 0.05f;
        clearNeighbourAtXY(col, row - k, board, d, d);
        clearNeighbourAtXY(col, row + k, board, d, d);
        // Only the sideways arms lift the gems above them, and only where a gem was cleared
        // plainly; one that detonated runs its own blast instead.
        for (const int c : {col - k, col + k})
            if (clearNeighbourAtXY(c, row, board, d, d)) liftColumnAtXY(c, row - 1, board, d);
    }
    return true;
}

bool DeleteTileState::checkTileIsBombAtXY(int col, int row, GameBoardFactory* board, float delay) {
    if (!checkTileStableAtXY(col, row, board)) return false;
    if (board->blocks->getBlockAtXY(col, row)->effect != TILE_EFFECT_BOMB) return false;
    bombCount += 1;
    float d = startDetonationAtXY(col, row, board, delay);
    board->effectGemBomb(STRUCT_TILE_INDEX{col, row}, d);
    if (board->bigBombs) {
        // Starts each lift just above the diamond-shaped blast: for a bomb in row 5, the centre
        // column starts at row 2, the next ones at row 3 and the outer ones at row 4.
        for (int i = -2; i <= 2; ++i) liftColumnAtXY(col + i, row - 3 + std::abs(i), board, d);
    } else {
        for (int i = -1; i <= 1; ++i) liftColumnAtXY(col + i, row - 2, board, d);
    }

    // Clockwise from the left neighbour, then the four cells two steps away.
    static constexpr int kRing[][2] = {{-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1},
                                       {0, 1},  {-1, 1},  {-2, 0}, {0, -2}, {2, 0}, {0, 2}};
    // The first 8 ring entries form the 3 x 3 square, so the table's order matters; the larger
    // blast adds the last 4.
    const int cells = board->bigBombs ? 12 : 8;
    // With a delay of 0 and eight plain neighbours, they are scored from 0.05 to 0.40 and vanish
    // from 0.10 to 0.45.
    for (int i = 0; i < cells; ++i) {
        // Only a gem cleared here moves the next one 0.05 s on; it vanishes at that time.
        if (clearNeighbourAtXY(col + kRing[i][0], row + kRing[i][1], board, d, d + 0.05f))
            d += 0.05f;
    }
    return true;
}

float DeleteTileState::startDetonationAtXY(int col, int row, GameBoardFactory* board, float delay) {
    done[col][row] = true;
    updateDeleteCountAtXY(col, row, board, delay);
    const float vanish = delay + 0.05f;
    board->blocks->getBlockAtXY(col, row)->deleteEffectWithDelay(vanish);
    return vanish;
}

bool DeleteTileState::clearNeighbourAtXY(int col, int row, GameBoardFactory* board,
                                         float scoreDelay, float vanishDelay) {
    // The open test must lead, because the super gem test reads the gem without checking for an
    // empty slot. False therefore means either nothing to clear or a detonation.
    if (!checkTileStableAtXY(col, row, board) ||
        checkTileIsSuperAtXY(col, row, board, scoreDelay) ||
        checkTileIsBombAtXY(col, row, board, scoreDelay))
        return false;
    done[col][row] = true;
    updateDeleteCountAtXY(col, row, board, scoreDelay);
    board->blocks->getBlockAtXY(col, row)->deleteEffectWithDelay(vanishDelay);
    return true;
}

void DeleteTileState::liftColumnAtXY(int col, int fromRow, GameBoardFactory* board, float delay) {
    // A start row above the board runs no step, and a column off the grid fails the open test, so
    // callers need not clip either.
    for (int row = fromRow; row >= 0; --row)
        if (checkTileStableAtXY(col, row, board))
            board->blocks->getBlockAtXY(col, row)->bigBounceUpDelay(delay);
}
