// SwapTiles: the two positions of one swap, carried through its animation. It is made with a
// reference count of 1 (never autoreleased) and released once, when the swap or its swap
// back has ended.
#pragma once

#include "board/TileIndex.h"
#include "engine/core/Ref.h"

class SwapTiles : public engine::Ref {
public:
    /// A new pair with a reference count of 1.
    static SwapTiles* alloc() { return new SwapTiles(); }

    STRUCT_TILE_INDEX from;  // where the player's gem started
    STRUCT_TILE_INDEX to;    // the neighbouring position it was swapped into

private:
    SwapTiles() = default;
};
