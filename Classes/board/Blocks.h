// Blocks: the 8 x 8 grid of gem slots shared by every board. It only references gems (the
// tile batch owns them) and never creates, animates or frees one. Misuse never touches the
// storage: it writes one fixed log line and answers a safe value.
#pragma once

#include "board/TileIndex.h"
#include "engine/core/Ref.h"

class TileClass;

/// The active grid size, set by Blocks::init; every loop and range check of the grid uses it.
extern int cols;
extern int rows;

class Blocks : public engine::Ref {
public:
    static constexpr int kMaxCols = 8;
    static constexpr int kMaxRows = 8;

    /// A new, empty grid with a reference count of 1 (not autoreleased).
    static Blocks* initWithColsAndRows(int cols, int rows);
    /// Sets the globals cols and rows (at most 8 each), then empties every slot.
    virtual bool init(int cols, int rows);
    /// Empties every slot within cols x rows.
    void setAllBlocksToNull();

    /// True when the slot holds no gem (and for a position off the grid).
    bool isNullAtXY(int col, int row) const {
        if (onGrid(col, row)) return slots_[col][row] == nullptr;
        inRange(col, row);  // logs
        return true;
    }
    bool isNull(STRUCT_TILE_INDEX index) const { return isNullAtXY(index.col, index.row); }
    /// True when the slot holds a gem.
    bool isNotNullAtXY(int col, int row) const {
        if (onGrid(col, row)) return slots_[col][row] != nullptr;
        inRange(col, row);  // logs
        return false;
    }
    bool isNotNull(STRUCT_TILE_INDEX index) const { return isNotNullAtXY(index.col, index.row); }
    /// The gem in the slot; null (after a log line) for an empty slot or a position off the grid.
    TileClass* getBlockAtXY(int col, int row) const {
        if (onGrid(col, row) && slots_[col][row]) return slots_[col][row];
        return missingBlockAtXY(col, row);
    }
    TileClass* getBlock(STRUCT_TILE_INDEX index) const {
        return getBlockAtXY(index.col, index.row);
    }
    /// Stores `tile` in the slot; an occupied slot is overwritten after a log line.
    void setBlockTileAtXY(TileClass* tile, int col, int row);
    void setBlockTile(TileClass* tile, STRUCT_TILE_INDEX index) {
        setBlockTileAtXY(tile, index.col, index.row);
    }
    /// Empties the slot; an already empty slot gets a log line.
    void setBlockToNullAtXY(int col, int row);
    void setBlockToNull(STRUCT_TILE_INDEX index) { setBlockToNullAtXY(index.col, index.row); }
    /// Empties the first slot (column by column, top down) holding `tile`.
    void removeTile(const TileClass* tile);
    /// The first slot holding `tile`, or (-1, -1) after a log line.
    STRUCT_TILE_INDEX getBlockIndexByTile(const TileClass* tile) const;
    /// Exchanges the contents of two slots; an empty one is logged but moves all the same.
    void swapBlocks(STRUCT_TILE_INDEX a, STRUCT_TILE_INDEX b);

private:
    /// True when both coordinates are on the grid (the searches' fast path; nothing logged).
    static bool onGrid(int col, int row) {
        return col >= 0 && col < cols && row >= 0 && row < rows;
    }
    /// Logs each bad coordinate; true when both are on the grid.
    static bool inRange(int col, int row);
    /// getBlockAtXY for an empty slot or a position off the grid: logs, answers null.
    TileClass* missingBlockAtXY(int col, int row) const;
    /// The first slot holding `tile` (column by column, top down), or (-1, -1).
    STRUCT_TILE_INDEX find(const TileClass* tile) const;

    TileClass* slots_[kMaxCols][kMaxRows] = {};  // [col][row], not owning
};
