// DemoMoves: the demo player's own move search over the gem types of a resting board: the swaps
// that line up three, the row and column slides that join three or more touching gems, the gems
// a tap clears. It reads the grid and draws no random number, so the demo never shifts the
// game's generator; the slide and tap boards' own hint search would.
#pragma once

#include <array>
#include <vector>

class GameBoardFactory;

/// The gem types of a board, row 0 at the top; -1 where no gem can be played (empty or moving).
struct TypeGrid {
    static constexpr int kSide = 8;
    std::array<std::array<int, kSide>, kSide> types{};  // [col][row]
    std::array<std::array<bool, kSide>, kSide> locked{};
    int cols = kSide, rows = kSide;

    /// The grid of `board`, as it rests.
    static TypeGrid of(const GameBoardFactory& board);
    int at(int col, int row) const { return types[col][row]; }
    bool operator==(const TypeGrid&) const = default;
};

/// One move: the gem at (col, row) goes `cells` cells the way (dcol, drow) (a swap: one; a
/// slide: its whole line, one to seven; a tap: none).
struct DemoMove {
    int col = 0, row = 0;
    int dcol = 0, drow = 0;
    int cells = 0;
    bool operator==(const DemoMove&) const = default;
};

namespace DemoMoves {
/// Every swap of two neighbours (rightwards and downwards) that lines up three or more.
std::vector<DemoMove> swaps(const TypeGrid& grid);
/// Every shift of a row (rightwards) or a column (downwards) by one to seven cells that joins
/// three or more touching gems of one type; lines holding a locked gem are left alone.
std::vector<DemoMove> slides(const TypeGrid& grid);
/// One gem of every group of three or more touching gems of one type.
std::vector<DemoMove> taps(const TypeGrid& grid);
}  // namespace DemoMoves
