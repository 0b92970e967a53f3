/*
 * Clears one set of matched gems in a single call and schedules its effects by delay. execute
 * scans for marked gems; each is removed, turned into a bomb or super, or detonated, and a blast
 * may set off further ones by recursion. The done grid keeps a gem from being handled twice, while
 * the per-type counts and position sums gathered on the way feed the group and move scores at the
 * end. These members are reset at the start of each pass.
 */
#include "swap/GB1_sDeleteTile.h"

#include <cstdlib>

#include "engine/render/SpriteBatchNode.h"
#include "swap/GameBoard1.h"

void GB1_sDeleteTile::execute(GameBoard1* board, float) {
    for (auto& column : done)
        for (bool& handled : column) handled = false;
    for (int t = 0; t < 6; ++t) {
        typeCount[t] = 0;
        typeSumX[t] = typeSumY[t] = 0.0f;
    }
    bombCount = superCount = 0;

    float delay = 0.0f;
    for (int row = 7; row >= 0; --row) {
        for (int col = 0; col < 8; ++col) {
            if (!checkTileStableAtXY(col, row, board)) continue;
            TileClass* tile = board->blocks->getBlockAtXY(col, row);
            const int mark = tile->matchMark;
            if (mark < 1 || mark > 4) continue;
            tile->matchMark = 0;
            // A marked gem that already carries an effect detonates, whatever its mark. Skipping
            // the rest also leaves delay unchanged, so the next marked gem starts at the blast's
            // own delay.
            if (checkTileIsSuperAtXY(col, row, board, delay) ||
                checkTileIsBombAtXY(col, row, board, delay))
                continue;
            // Set for a gem being upgraded too, so a blast later in this pass cannot clear the new
            // bomb or super.
            done[col][row] = true;
            updateDeleteCountAtXY(col, row, board, delay);
            if (mark == 1) {
                tile->deleteEffectWithDelay(delay);
            } else {
                board->tileBatch->reorderChild(tile, 1);
                if (mark == 2) {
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

    int total = 0;
    float sumX = 0.0f, sumY = 0.0f;
    for (int t = 0; t < 6; ++t) {
        const int n = typeCount[t];
        if (n <= 0) continue;
        delay += 0.05f;
        // Placed at the mean position of the cleared gems: x values 40, 80 and 120 sum to 240, and
        // 240 / 3 gives 80.
        board->addGroupScore(engine::Point(typeSumX[t] / n, typeSumY[t] / n), t, delay, n);
        total += n;
        sumX += typeSumX[t];
        sumY += typeSumY[t];
    }
    // The check also prevents a division by zero when nothing was cleared.
    if (total > 0)
        board->addMoveScore(engine::Point(sumX / total, sumY / total), delay + 0.05f, total,
                            bombCount, superCount);
    board->dropTiles();
}

// Tells whether this pass may still handle the cell. Cells off the board answer false, so blast
// code can pass neighbours without checking the edges.
bool GB1_sDeleteTile::checkTileStableAtXY(int col, int row, GameBoard1* board) const {
    if (col < 0 || col > 7 || row < 0 || row > 7) return false;
    if (board->blocks->isNullAtXY(col, row) || done[col][row]) return false;
    // A gem that an earlier pass is clearing stays in its slot a while; it is no longer open.
    return !board->blocks->getBlockAtXY(col, row)->deleting;
}

// Must run once per gem, or the averages and totals shift. Gems that become a bomb or super count
// as well, though they stay.
void GB1_sDeleteTile::updateDeleteCountAtXY(int col, int row, GameBoard1* board, float delay) {
    TileClass* tile = board->blocks->getBlockAtXY(col, row);
    const engine::Point point = board->positionOfBlock(STRUCT_TILE_INDEX{col, row});
    const int t = tile->type;
    typeCount[t] += 1;
    typeSumX[t] += point.x;
    typeSumY[t] += point.y;
    board->addTileScore(point, t, delay, tile->timeBonus);
}

// Expects an occupied cell, because it reads the gem without a check. With delay 0 the gem
// vanishes at 0.05, its direct neighbours at 0.10 and cells seven steps away at 0.40.
bool GB1_sDeleteTile::checkTileIsSuperAtXY(int col, int row, GameBoard1* board, float delay) {
    if (board->blocks->getBlockAtXY(col, row)->effect != TILE_EFFECT_SUPER) return false;
    superCount += 1;
    float d = startDetonationAtXY(col, row, board, delay);
    board->effectGemSuper(STRUCT_TILE_INDEX{col, row}, d);
    // Outward one cell per 0.05 s, far enough to reach every edge.
    for (int k = 1; k <= 7; ++k) {
        d += 0.05f;
        clearNeighbourAtXY(col, row - k, board, d, d);
        clearNeighbourAtXY(col, row + k, board, d, d);
        // Only the horizontal arms lift the gems on the side of row 0; the vertical arm clears its
        // own column.
        for (const int c : {col - k, col + k})
            if (clearNeighbourAtXY(c, row, board, d, d)) liftColumnAtXY(c, row - 1, board, d);
    }
    return true;
}

bool GB1_sDeleteTile::checkTileIsBombAtXY(int col, int row, GameBoard1* board, float delay) {
    if (!checkTileStableAtXY(col, row, board)) return false;
    if (board->blocks->getBlockAtXY(col, row)->effect != TILE_EFFECT_BOMB) return false;
    bombCount += 1;
    float d = startDetonationAtXY(col, row, board, delay);
    board->effectGemBomb(STRUCT_TILE_INDEX{col, row}, d);
    if (board->bigBombs) {
        // The lift starts just beyond the blast: from row 5, the middle column starts at row 2,
        // its neighbours at row 3 and the outer two at row 4.
        for (int i = -2; i <= 2; ++i) liftColumnAtXY(col + i, row - 3 + std::abs(i), board, d);
    } else {
        for (int i = -1; i <= 1; ++i) liftColumnAtXY(col + i, row - 2, board, d);
    }

    // Clockwise from the left neighbour, then the four cells two steps away.
    static constexpr int kRing[][2] = {{-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1},
                                       {0, 1},  {-1, 1},  {-2, 0}, {0, -2}, {2, 0}, {0, 2}};
    const int cells = board->bigBombs ? 12 : 8;
    for (int i = 0; i < cells; ++i) {
        // Only a gem cleared here moves the next one 0.05 s on; it vanishes at that time.
        if (clearNeighbourAtXY(col + kRing[i][0], row + kRing[i][1], board, d, d + 0.05f))
            d += 0.05f;
    }
    return true;
}

// Marks the cell done before any neighbour is visited, so two bombs side by side cannot set each
// other off without end.
float GB1_sDeleteTile::startDetonationAtXY(int col, int row, GameBoard1* board, float delay) {
    done[col][row] = true;
    updateDeleteCountAtXY(col, row, board, delay);
    const float vanish = delay + 0.05f;
    board->blocks->getBlockAtXY(col, row)->deleteEffectWithDelay(vanish);
    return vanish;
}

// Answers true only for a plain gem cleared here. A neighbour with an effect starts its own blast
// at scoreDelay and answers false, so a bomb's ring does not advance its time for it.
bool GB1_sDeleteTile::clearNeighbourAtXY(int col, int row, GameBoard1* board, float scoreDelay,
                                         float vanishDelay) {
    if (!checkTileStableAtXY(col, row, board) ||
        checkTileIsSuperAtXY(col, row, board, scoreDelay) ||
        checkTileIsBombAtXY(col, row, board, scoreDelay))
        return false;
    done[col][row] = true;
    updateDeleteCountAtXY(col, row, board, scoreDelay);
    board->blocks->getBlockAtXY(col, row)->deleteEffectWithDelay(vanishDelay);
    return true;
}

// Changes neither done nor the counts, so a lifted gem can still be cleared later in the pass. A
// negative fromRow does nothing.
void GB1_sDeleteTile::liftColumnAtXY(int col, int fromRow, GameBoard1* board, float delay) {
    for (int row = fromRow; row >= 0; --row)
        if (checkTileStableAtXY(col, row, board))
            board->blocks->getBlockAtXY(col, row)->bigBounceUpDelay(delay);
}
