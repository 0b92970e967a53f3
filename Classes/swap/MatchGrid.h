// MatchGrid: the swap board's two rules over a plain 8 x 8 snapshot of gem types, apart from
// any node: the match search that marks runs (and the places where bombs and super gems
// form), and the search for a swap that makes a run. The board fills a snapshot from its grid
// and reads the marks back, so the rules are testable and measurable on their own.
#pragma once

#include <cstdint>

#include "board/MatchMark.h"

class MatchGrid {
public:
    static constexpr int kSize = 8;
    /// The swap board's number of gem types (0 to 5).
    static constexpr int kGemTypes = 6;
    /// The type of an empty slot or a position off the board; it equals no gem type.
    static constexpr int kNoGem = kGemTypes;

    /// An empty snapshot: every slot kNoGem, every mark 0.
    MatchGrid();

    /// Sets the type at (col, row); any value outside 0 to kGemTypes - 1 counts as no gem.
    void setType(int col, int row, int type);
    /// The mark the last markRuns() left at (col, row): MARK_NONE, MARK_DELETE, MARK_MAKE_BOMB
    /// or MARK_MAKE_SUPER.
    int markAt(int col, int row) const { return marks_[col][row]; }

    /// Marks every run of three or more: horizontal runs first, then vertical ones, with the
    /// bomb and super-gem places of runs of four and five and of crossing runs. Answers
    /// whether any run was found.
    bool markRuns();

    /// The swap that makes a run, chosen among all of them in scan order (horizontal pairs
    /// row by row, then vertical pairs row by row), a later one replacing the choice when
    /// KoMath::RandomBoolean() says so. Answers false when there is none; otherwise
    /// (col, row) is the left gem of a horizontal swap or the upper gem of a vertical one.
    bool findValidMove(int& col, int& row) const;

private:
    /// The type at (col, row) for any position up to two cells off the board.
    int at(int col, int row) const { return types_[col + kBorder][row + kBorder]; }
    bool holds(int type, int col, int row) const { return type != kNoGem && at(col, row) == type; }
    bool horizontalSwapMakesRun(int x, int row) const;
    bool verticalSwapMakesRun(int x, int row) const;
    void markHorizontal();
    void markVertical();

    static constexpr int kBorder = 2;  // the searches look up to two cells past an edge
    int8_t types_[kSize + 2 * kBorder][kSize + 2 * kBorder];  // [col][row], kNoGem around
    int16_t marks_[kSize][kSize];  // [col][row]; 100 + a mark only while markRuns() runs
    bool found_ = false;
};
