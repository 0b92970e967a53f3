// STRUCT_TILE_INDEX: one position of the board's grid, passed by value. Column 0 is the left
// edge and row 0 the top row; (-1, -1) names no position.
#pragma once

#include <cstdint>

struct STRUCT_TILE_INDEX {
    int32_t col = 0;
    int32_t row = 0;

    constexpr bool operator==(const STRUCT_TILE_INDEX&) const = default;
};
