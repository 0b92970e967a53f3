/*
 * Keeps a column-first array of tile pointers behind checks against two file-level globals that
 * init sets, so one size governs every Blocks object at a time. The writers log misuse but still
 * carry out the change when the position is on the grid; off the grid they return before touching
 * the array. Removal and index lookup by pointer share find, which logs nothing, and each words
 * its own message.
 */
#include "board/Blocks.h"

#include <algorithm>
#include <utility>

#include "engine/core/Log.h"

// Both start at the full storage size, so range checks made before any init already stay inside
// the array.
int cols = Blocks::kMaxCols;
int rows = Blocks::kMaxRows;

Blocks* Blocks::initWithColsAndRows(int cols, int rows) {
    auto* blocks = new Blocks();
    // The parameters hide the globals of the same name here; init is what writes the globals.
    blocks->init(cols, rows);
    return blocks;
}

bool Blocks::init(int newCols, int newRows) {
    // The storage is fixed; a larger size would reach past it.
    cols = std::clamp(newCols, 0, int{kMaxCols});
    // A negative size becomes 0, which leaves no position on the grid.
    rows = std::clamp(newRows, 0, int{kMaxRows});
    if (cols != newCols || rows != newRows)
        engine::log("Blocks: a grid of %d x %d does not fit, using %d x %d", newCols, newRows, cols,
                    rows);
    // Must follow the two assignments, since it loops over the new cols and rows.
    setAllBlocksToNull();
    return true;
}

void Blocks::setAllBlocksToNull() {
    for (int col = 0; col < cols; ++col)
        for (int row = 0; row < rows; ++row) slots_[col][row] = nullptr;
}

bool Blocks::inRange(int col, int row) {
    bool ok = true;
    if (col < 0 || col >= cols) {
        engine::log("out-of-bound col number %d", col);
        ok = false;
    }
    if (row < 0 || row >= rows) {
        engine::log("out-of-bound row number %d", row);
        ok = false;
    }
    return ok;
}

TileClass* Blocks::missingBlockAtXY(int col, int row) const {
    // The column is tested first; a bad column is the only line logged.
    if (col < 0 || col >= cols) {
        engine::log("out-of-bound col number %d", col);
        return nullptr;
    }
    if (row < 0 || row >= rows) {
        engine::log("out-of-bound row number %d", row);
        return nullptr;
    }
    TileClass* tile = slots_[col][row];
    if (!tile) engine::log("block is null, use isNullAt/isNotNullAt for checking");
    return tile;
}

void Blocks::setBlockTileAtXY(TileClass* tile, int col, int row) {
    if (!inRange(col, row)) return;
    if (slots_[col][row])
        engine::log("block is falseT null, use setNull to clear the slot before Set");
    slots_[col][row] = tile;
}

void Blocks::setBlockToNullAtXY(int col, int row) {
    if (!inRange(col, row)) return;
    if (!slots_[col][row]) engine::log("block is already null, is there something wrong?");
    slots_[col][row] = nullptr;
}

// Compares pointers only, so a null argument finds the first empty slot.
STRUCT_TILE_INDEX Blocks::find(const TileClass* tile) const {
    for (int col = 0; col < cols; ++col)
        for (int row = 0; row < rows; ++row)
            if (slots_[col][row] == tile) return {col, row};
    return {-1, -1};
}

void Blocks::removeTile(const TileClass* tile) {
    const STRUCT_TILE_INDEX index = find(tile);
    if (index.col < 0) {
        engine::log("Blocks:removeTile: tile not found from blocks");
        return;
    }
    slots_[index.col][index.row] = nullptr;
}

STRUCT_TILE_INDEX Blocks::getBlockIndexByTile(const TileClass* tile) const {
    const STRUCT_TILE_INDEX index = find(tile);
    if (index.col < 0) engine::log("Blocks:getBlockIndexByTile: tile not found from blocks");
    return index;
}

void Blocks::swapBlocks(STRUCT_TILE_INDEX a, STRUCT_TILE_INDEX b) {
    // Both checks run before the test, so two bad positions are both logged.
    const bool aOk = inRange(a.col, a.row);
    const bool bOk = inRange(b.col, b.row);
    if (!aOk || !bOk) return;
    if (!slots_[a.col][a.row]) engine::log("swapping block must not be null");
    if (!slots_[b.col][b.row]) engine::log("swapping block must not be null");
    // With one slot empty this moves the gem across and leaves its old slot empty.
    std::swap(slots_[a.col][a.row], slots_[b.col][b.row]);
}
