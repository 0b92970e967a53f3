// BoardSaveString: the text form of a saved board, apart from any node. Every "~" starts one
// cell of the 8 x 8 grid in row-major order (row 0 first); a cell holds "type,effect,locked,
// time bonus" as "%d,%d,%d,%d", or nothing for an empty slot. The text comes from the stored
// profile, so the reader trusts nothing: a malformed cell becomes a random plain gem.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

class BoardSaveString {
public:
    static constexpr int kCells = 64;
    /// Only this many characters after the first "~" are read (a full board needs 511).
    static constexpr std::size_t kMaxChars = 4095;

    /// One cell: an empty slot, or the saved values of a gem.
    struct Cell {
        bool empty = true;
        int type = 0;
        int effect = 0;
        bool locked = false;
        bool timeBonus = false;
    };
    using Cells = std::array<Cell, kCells>;

    /// Appends one cell: "~" alone when empty, else "~type,effect,locked,timeBonus".
    static void appendCell(std::string& text, const Cell& cell);
    /// The cells of `text`, slot i being column i % 8, row i / 8. Text before the first "~"
    /// is ignored and cells past the end of the text stay empty. A cell that is not exactly
    /// seven characters, or whose type is not below `gemTypes`, is a plain gem of a random
    /// type below `gemTypes`.
    static Cells read(const std::string& text, int gemTypes);

private:
    static Cell readCell(std::string_view piece, int gemTypes);
};
