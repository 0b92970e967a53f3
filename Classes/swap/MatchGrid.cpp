/*
 * Works on a bordered copy of the gem types, so that looking past an edge meets kNoGem instead of
 * needing a bounds test. markRuns() makes a horizontal pass and then a vertical one over the same
 * marks, the second using what the first left to recognise crossings. findValidMove() leaves the
 * marks alone: it tests each neighbouring pair as if swapped and keeps one of the pairs that would
 * make a run.
 */
#include "swap/MatchGrid.h"

#include "common/KoMath.h"

namespace {

// Marks of the horizontal pass: a gem in a horizontal run, the bomb place of a run of four,
// the super place of a run of five. The vertical pass reads "above 100" as "also in a
// horizontal run"; the end of the search takes the 100 away.
constexpr int kInRow = 100 + MARK_DELETE;
constexpr int kRowBomb = 100 + MARK_MAKE_BOMB;
constexpr int kRowSuper = 100 + MARK_MAKE_SUPER;

}  // namespace

MatchGrid::MatchGrid() {
    for (auto& column : types_)
        for (auto& type : column) type = kNoGem;
    for (auto& column : marks_)
        for (auto& mark : column) mark = MARK_NONE;
}

void MatchGrid::setType(int col, int row, int type) {
    // Positions off the board are ignored, which keeps the border at the kNoGem the constructor
    // gave it; the searches depend on that.
    if (col < 0 || col >= kSize || row < 0 || row >= kSize) return;
    types_[col + kBorder][row + kBorder] =
        static_cast<int8_t>(type >= 0 && type < kNoGem ? type : kNoGem);
}

bool MatchGrid::markRuns() {
    for (auto& column : marks_)
        for (auto& mark : column) mark = MARK_NONE;
    found_ = false;
    // The order matters: the vertical pass finds crossings by the values above 100 that this pass
    // writes.
    markHorizontal();
    markVertical();
    // Gems the vertical pass did not rewrite still carry the horizontal offset; 100 +
    // MARK_MAKE_BOMB, for example, becomes MARK_MAKE_BOMB.
    for (auto& column : marks_)
        for (auto& mark : column)
            if (mark > 100) mark = static_cast<int16_t>(mark - 100);
    return found_;
}

void MatchGrid::markHorizontal() {
    for (int row = 0; row < kSize; ++row) {
        int x = 0;
        // The last start is x = 5, from where the test for a fifth gem reads x = 9, the outermost
        // border cell.
        while (x < kSize - 2) {
            const int t = at(x, row);
            if (!holds(t, x, row) || !holds(t, x + 1, row) || !holds(t, x + 2, row)) {
                x += 1;
                continue;
            }
            found_ = true;
            marks_[x][row] = marks_[x + 1][row] = marks_[x + 2][row] = kInRow;
            if (holds(t, x + 3, row) && holds(t, x + 4, row)) {
                marks_[x + 2][row] = kRowSuper;
                marks_[x + 3][row] = marks_[x + 4][row] = kInRow;
                // The step passes the super place so that a rescan cannot overwrite it. In a run
                // of seven from x = 0, the super place is 2; the scan resumes at 3, finds four
                // more gems and puts a bomb place at 4.
                x += 3;
            } else if (holds(t, x + 3, row)) {
                marks_[x + 1][row] = kRowBomb;
                marks_[x + 3][row] = kInRow;
                // For a run of four from x = 0 the bomb place is 1. Resuming at 1 would match gems
                // 1 to 3 as a run of three and turn it back into kInRow.
                x += 2;
            } else {
                x += 1;
            }
        }
    }
}

void MatchGrid::markVertical() {
    for (int col = 0; col < kSize; ++col) {
        int y = 0;
        while (y < kSize - 2) {
            const int t = at(col, y);
            if (!holds(t, col, y) || !holds(t, col, y + 1) || !holds(t, col, y + 2)) {
                y += 1;
                continue;
            }
            found_ = true;
            for (int i = 0; i < 3; ++i) {
                int16_t& mark = marks_[col][y + i];
                // A gem already in a horizontal run is a crossing and becomes a super place. With
                // a row run at columns 0 to 2 of row 4 and a column run at rows 2 to 4 of column
                // 0, that gem is (0, 4).
                mark = mark > 100 ? MARK_MAKE_SUPER : MARK_DELETE;
            }
            if (holds(t, col, y + 3) && holds(t, col, y + 4)) {
                marks_[col][y + 2] = MARK_MAKE_SUPER;
                marks_[col][y + 3] = marks_[col][y + 4] = MARK_DELETE;
                y += 3;
            } else if (holds(t, col, y + 3)) {
                // A fourth gem that is also in a horizontal run becomes the super gem
                // itself; otherwise the third gem from the top becomes a bomb.
                if (marks_[col][y + 3] <= 100) {
                    int16_t& third = marks_[col][y + 2];
                    // The loop above may have made the third gem a super place because of a
                    // crossing; a bomb must not replace it.
                    if (third != MARK_MAKE_SUPER && third != kRowSuper) third = MARK_MAKE_BOMB;
                    marks_[col][y + 3] = MARK_DELETE;
                } else {
                    marks_[col][y + 3] = MARK_MAKE_SUPER;
                }
                y += 2;
            } else {
                y += 1;
            }
        }
    }
}

bool MatchGrid::horizontalSwapMakesRun(int x, int row) const {
    const int a = at(x, row);
    const int b = at(x + 1, row);
    // After the swap `a` stands at x + 1 and `b` at x. Six cases look for a vertical run through
    // the new places, and the last two for a horizontal run leading away from the pair. With x =
    // 2, `a` moves to 3 and needs its own type at 4 and 5.
    return (holds(a, x + 1, row - 2) && holds(a, x + 1, row - 1)) ||
           (holds(a, x + 1, row - 1) && holds(a, x + 1, row + 1)) ||
           (holds(a, x + 1, row + 1) && holds(a, x + 1, row + 2)) ||
           (holds(b, x, row - 2) && holds(b, x, row - 1)) ||
           (holds(b, x, row - 1) && holds(b, x, row + 1)) ||
           (holds(b, x, row + 1) && holds(b, x, row + 2)) ||
           (holds(a, x + 2, row) && holds(a, x + 3, row)) ||
           (holds(b, x - 2, row) && holds(b, x - 1, row));
}

bool MatchGrid::verticalSwapMakesRun(int x, int row) const {
    const int a = at(x, row);
    const int b = at(x, row + 1);
    // The same test turned by a quarter: `a` lands in row + 1 and `b` in row, with six horizontal
    // cases and two vertical ones.
    return (holds(a, x - 2, row + 1) && holds(a, x - 1, row + 1)) ||
           (holds(a, x - 1, row + 1) && holds(a, x + 1, row + 1)) ||
           (holds(a, x + 1, row + 1) && holds(a, x + 2, row + 1)) ||
           (holds(b, x - 2, row) && holds(b, x - 1, row)) ||
           (holds(b, x - 1, row) && holds(b, x + 1, row)) ||
           (holds(b, x + 1, row) && holds(b, x + 2, row)) ||
           (holds(a, x, row + 2) && holds(a, x, row + 3)) ||
           (holds(b, x, row - 2) && holds(b, x, row - 1));
}

bool MatchGrid::findValidMove(int& col, int& row) const {
    bool chosen = false;
    auto consider = [&](int x, int y) {
        // The draw is made only once a move is already chosen.
        if (!chosen || KoMath::RandomBoolean()) {
            col = x;
            row = y;
        }
        chosen = true;
    };
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize - 1; ++x)
            if (horizontalSwapMakesRun(x, y)) consider(x, y);
    for (int y = 0; y < kSize - 1; ++y)
        for (int x = 0; x < kSize; ++x)
            if (verticalSwapMakesRun(x, y)) consider(x, y);
    if (!chosen) col = row = -1;
    return chosen;
}
