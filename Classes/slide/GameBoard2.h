// GameBoard2: the slide board. The player drags a whole row sideways or a whole column up or
// down; the line wraps round like a ring of eight gems, shown by two sets of copies beyond the
// board's edges. While the finger moves, the gems that would form groups at the current shift
// wobble; on release the line stays if it formed a group (any three or more gems of one type
// joined edge to edge) and slides back otherwise. The group search runs on a second grid,
// `queryMap`, that holds the arrangement under test. Nine gem types; its states are
// GB2_States.h.
#pragma once

#include "board/GameBoardFactory.h"

class GameBoard2 : public GameBoardFactory {
public:
    /// The slide board's number of gem types (0 to 8).
    static constexpr int kGemTypes = 9;

    /// A new board (reference count 1, not autoreleased), or null when init fails.
    static GameBoard2* alloc();

    /// Builds the board as every kind does, with the second grid and the slide states.
    bool initWithGameParams(GAME_PARAMS params) override;
    /// Starts a slide on a board at rest (otherwise the whole touch is ignored); no state runs
    /// while the finger is down.
    void touchBegan(engine::Point point) override;
    /// Past the 10-point dead zone, fixes the direction, shows the copies and moves the line;
    /// each change of whole-cell shift shows its groups.
    void touchMoved(engine::Point point) override;
    /// Keeps the slide when it formed a group (the check step clears it), else slides back.
    void touchEnd(engine::Point point) override;
    /// Slides the line back as a release that formed no group does, whatever the shift.
    void forgetTouch() override;
    /// 9: types 0 to 8.
    int numberOfGemTypes() const override;
    /// The grid at rest, and logs "board is stable" when it is.
    bool boardIsStable() override;
    /// A slot of a group that one slide would make, or (-1, -1): every shift of every line
    /// that holds no locked gem, in a random order, one found group replacing the choice with
    /// a chance of one half.
    STRUCT_TILE_INDEX getValidMove() override;

    /// On a board at rest, points `queryMap` at the grid's own gems and answers true.
    bool prepareForQuery();
    /// The group search on `queryMap`: marks and wobbles every group, puts the bomb or super
    /// mark on a group's first gem; answers the number of gems in groups (0 when the board is
    /// not at rest).
    int checkForMatches();
    /// The size of the group that the flood fill reaches from this slot of `queryMap` (0 when
    /// the slot was already reached).
    int findMatchesAtXY(int col, int row);
    /// Marks (MARK_DELETE) and wobbles the group that holds this slot of `queryMap`.
    void showMatchesAtXY(int col, int row);
    /// Every mark back to MARK_NONE, on the gems of `queryMap` and of the grid.
    void queryResetToNormal();

    engine::RefPtr<Blocks> queryMap;  // the arrangement under test; owns no gem
    // The copies of the dragged line, by the position on the line of the gem they copy: set 0
    // one board length below a column or left of a row, set 1 above or right. Empty outside
    // a slide.
    TileClass* wrapCopies[2][Blocks::kMaxCols] = {};
    int tileShifted = 0;      // whole cells the dragged line is shifted by, -8 to 8
    int slideCol = 0;         // the column under the touch start
    int slideRow = 0;         // the row under the touch start
    int slideDirection = 0;   // 0 not yet decided, 1 column (vertical drag), 2 row
    bool lineLocked = false;  // the dragged line holds a locked gem

protected:
    /// The chain goes back to 1 1.5 s after the board came to rest, so a slide soon after a
    /// cascade continues its count.
    void restartChainAtRest() override;

private:
    GameBoard2() = default;
    /// The slot of position `i` of the dragged line.
    STRUCT_TILE_INDEX lineSlot(int i) const;
    /// Where the copy of position `i` in copy set `set` stands before the line moves.
    STRUCT_TILE_INDEX copySlot(int set, int i) const;
    /// Creates both copy sets of the dragged line and notes a locked gem in it.
    void makeWrapCopies();
    /// Puts the line and its copies at their slots moved by `offset` points along the line.
    void positionLine(float offset);
    /// Writes the gems shown on each slot of the line at a shift of `shift` cells into
    /// `queryMap`.
    void rewriteQueryLine(int shift);
    /// The release that formed no group: the line and its copies move back in 0.2 s, the
    /// copies go, and the hint state restarts.
    void slideBack();
    /// The release that formed a group: the rotated line is written into the grid, the copies
    /// are hidden and freed 2 s later, and the check step clears the groups.
    void keepSlide();
    /// True when line `line` (a row when `row`, else a column) holds a locked gem.
    bool lineHoldsLockedGem(int line, bool row) const;
    /// True when (col, row) of `queryMap` is on the grid and holds a gem of `type`.
    bool holdsTypeAtXY(int type, int col, int row) const;
    /// Puts the gems of line `line` (a row when `row`, else a column) into `queryMap` turned by
    /// `shift` cells toward higher columns or rows.
    void putTurnedLineInQueryMap(int line, bool row, int shift);
    /// Points every slot of `queryMap` at the grid's gem of that slot.
    void pointQueryMapAtGrid();
    /// Puts `tile` into a slot of `queryMap`, emptying the slot first.
    void putInQueryMap(TileClass* tile, int col, int row);
};
