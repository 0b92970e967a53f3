/*
 * Finds moves on a snapshot of the board. TypeGrid::of copies gem types and locks out of the live
 * board, and the three searches then work on that grid alone. Swaps and slides try each candidate
 * on a scratch copy; a swap must make a straight run, a slide a touching group. Taps reads the
 * groups straight from the grid. Groups come from a flood fill whose `seen` marks are shared
 * across one scan, and moves are returned in scan order.
 */
#include "demo/DemoMoves.h"

#include <algorithm>

#include "board/Blocks.h"
#include "board/GameBoardFactory.h"
#include "board/TileClass.h"

namespace {

constexpr int kGroup = 3;  // gems that make a run or a group

// The length of the run of `type` through (col, row) along (dc, dr), both ways.
int runThrough(const TypeGrid& g, int col, int row, int dc, int dr) {
    const int type = g.at(col, row);
    int length = 1;
    for (int sign : {-1, 1}) {
        // Both walks start one cell away from (col, row), so the gem itself is counted once, by
        // the initial 1.
        for (int c = col + sign * dc, r = row + sign * dr;
             c >= 0 && c < g.cols && r >= 0 && r < g.rows && g.at(c, r) == type;
             c += sign * dc, r += sign * dr) {
            ++length;
        }
    }
    return length;
}

bool linesUp(const TypeGrid& g, int col, int row) {
    return g.at(col, row) >= 0 &&
           (runThrough(g, col, row, 1, 0) >= kGroup || runThrough(g, col, row, 0, 1) >= kGroup);
}

// The number of gems in the group of touching gems of one type holding (col, row); every gem of
// it is marked in `seen`.
int groupSize(const TypeGrid& g, int col, int row, std::array<std::array<bool, 8>, 8>& seen) {
    const int type = g.at(col, row);
    // Unplayable cells share the type -1 and must not form a group. A gem already seen belongs to
    // a group counted from an earlier cell, so a scan gets the full size once and 0 for the
    // group's other gems.
    if (type < 0 || seen[col][row]) return 0;
    int size = 0;
    int stack[64][2];
    int top = 0;
    seen[col][row] = true;
    stack[top][0] = col;
    stack[top++][1] = row;
    while (top > 0) {
        --top;
        const int c = stack[top][0], r = stack[top][1];
        ++size;
        const int next[4][2] = {{c + 1, r}, {c - 1, r}, {c, r + 1}, {c, r - 1}};
        for (const auto& n : next) {
            if (n[0] < 0 || n[0] >= g.cols || n[1] < 0 || n[1] >= g.rows) continue;
            if (seen[n[0]][n[1]] || g.at(n[0], n[1]) != type) continue;
            // Marking when pushing, not when popping, lets a cell enter the stack only once, so 64
            // entries are enough for an 8 by 8 grid.
            seen[n[0]][n[1]] = true;
            stack[top][0] = n[0];
            stack[top++][1] = n[1];
        }
    }
    return size;
}

bool hasGroup(const TypeGrid& g) {
    std::array<std::array<bool, 8>, 8> seen{};
    for (int col = 0; col < g.cols; ++col)
        for (int row = 0; row < g.rows; ++row)
            if (groupSize(g, col, row, seen) >= kGroup) return true;
    return false;
}

}  // namespace

TypeGrid TypeGrid::of(const GameBoardFactory& board) {
    TypeGrid grid;
    // The :: picks the board's global dimensions, not the members of the same name. The cap keeps
    // every index inside the 8 by 8 arrays.
    grid.cols = std::min(::cols, kSide);
    grid.rows = std::min(::rows, kSide);
    for (int col = 0; col < grid.cols; ++col) {
        for (int row = 0; row < grid.rows; ++row) {
            const bool present = board.blocks && board.blocks->isNotNullAtXY(col, row);
            const TileClass* gem = present ? board.blocks->getBlockAtXY(col, row) : nullptr;
            // A gem that is still moving counts as unplayable, just like an empty cell, but its
            // lock is recorded either way.
            grid.types[col][row] = gem && gem->stable ? gem->type : -1;
            grid.locked[col][row] = gem && gem->locked;
        }
    }
    return grid;
}

namespace DemoMoves {

std::vector<DemoMove> swaps(const TypeGrid& grid) {
    std::vector<DemoMove> moves;
    for (int col = 0; col < grid.cols; ++col) {
        for (int row = 0; row < grid.rows; ++row) {
            // Looking only right and down visits each pair of neighbours once.
            for (const auto& [dc, dr] : {std::pair{1, 0}, std::pair{0, 1}}) {
                const int c = col + dc, r = row + dr;
                if (c >= grid.cols || r >= grid.rows) continue;
                if (grid.at(col, row) < 0 || grid.at(c, r) < 0 ||
                    grid.at(col, row) == grid.at(c, r))
                    continue;
                TypeGrid swapped = grid;
                std::swap(swapped.types[col][row], swapped.types[c][r]);
                // Only the two exchanged cells can gain a new run. In a row 1 1 2 1, swapping the
                // last two gives 1 1 1 2, a run of three through the third cell.
                if (linesUp(swapped, col, row) || linesUp(swapped, c, r))
                    moves.push_back({col, row, dc, dr, 1});
            }
        }
    }
    return moves;
}

std::vector<DemoMove> slides(const TypeGrid& grid) {
    std::vector<DemoMove> moves;
    // A slide carries the whole line, so a single empty, moving or locked cell rules the line out.
    auto lineIsFree = [&](bool isRow, int line) {
        const int length = isRow ? grid.cols : grid.rows;
        for (int i = 0; i < length; ++i) {
            const int c = isRow ? i : line, r = isRow ? line : i;
            if (grid.at(c, r) < 0 || grid.locked[c][r]) return false;
        }
        return true;
    };
    for (const bool isRow : {true, false}) {
        const int lines = isRow ? grid.rows : grid.cols, length = isRow ? grid.cols : grid.rows;
        for (int line = 0; line < lines; ++line) {
            if (!lineIsFree(isRow, line)) continue;
            for (int shift = 1; shift < length; ++shift) {
                TypeGrid moved = grid;
                for (int i = 0; i < length; ++i) {
                    // Gems pushed past the end come back at the start: with 8 cells and a shift of
                    // 3, the gem at 6 lands at 1.
                    const int from = i, to = (i + shift) % length;
                    if (isRow) {
                        moved.types[to][line] = grid.types[from][line];
                    } else {
                        moved.types[line][to] = grid.types[line][from];
                    }
                }
                // The whole grid is searched, because a shifted gem can join gems in neighbouring
                // lines.
                if (hasGroup(moved)) {
                    // The move starts at the line's first cell and always runs right or down. A
                    // slide the other way appears as its complement: 7 cells right in a row of 8
                    // equals 1 cell left.
                    moves.push_back(
                        {isRow ? 0 : line, isRow ? line : 0, isRow ? 1 : 0, isRow ? 0 : 1, shift});
                }
            }
        }
    }
    return moves;
}

std::vector<DemoMove> taps(const TypeGrid& grid) {
    std::vector<DemoMove> moves;
    // The shared marks make the first gem met in the scan stand for its whole group.
    std::array<std::array<bool, 8>, 8> seen{};
    for (int col = 0; col < grid.cols; ++col)
        for (int row = 0; row < grid.rows; ++row)
            if (groupSize(grid, col, row, seen) >= kGroup) moves.push_back({col, row, 0, 0, 0});
    return moves;
}

}  // namespace DemoMoves
