// GameBoard3: the tap board. The player lifts a finger on a gem; if it belongs to a group of
// three or more gems of its type joined edge to edge, the whole group is cleared, a group of
// seven or eight leaving a bomb at one of its gems and a group of nine or more a super gem.
// Nothing is cleared that was not tapped: groups formed by falling gems stay until tapped, and
// taps are taken at any time. The group search marks the grid's own gems. Four gem types; its
// states are GB3_States.h.
#pragma once

#include "board/GameBoardFactory.h"

class GameBoard3 : public GameBoardFactory {
public:
    /// The tap board's number of gem types (0 to 3).
    static constexpr int kGemTypes = 4;

    /// A new board (reference count 1, not autoreleased), or null when init fails.
    static GameBoard3* alloc();

    /// Builds the board as every kind does, with the tap states.
    bool initWithGameParams(GAME_PARAMS params) override;
    /// A touch began (where does not matter: the tap is decided where the finger is lifted).
    void touchBegan(engine::Point point) override;
    /// Nothing: a tap has no gesture.
    void touchMoved(engine::Point point) override;
    /// The tap at the slot under `point` (a point off the grid taps nothing); the chain goes
    /// back to 1 1.5 s after the latest tap.
    void touchEnd(engine::Point point) override;
    /// The pending touch taps nothing.
    void forgetTouch() override;
    /// 4: types 0 to 3.
    int numberOfGemTypes() const override;
    /// True when every slot holds a resting gem carrying no decision (MARK_UNVISITED or
    /// MARK_NONE); a hole or a leftover mark is logged. The first time, also places the start
    /// specials when the game asks for them.
    bool boardIsStable() override;
    /// A slot of a group a tap would clear, or (-1, -1): the first found from the bottom row
    /// up, every later slot in a group replacing it with a chance of one in ten.
    STRUCT_TILE_INDEX getValidMove() override;
    /// A landing on a board not at rest runs the drop and fill steps again; on a board at
    /// rest, the rest step.
    void dropTileDone(TileClass* tile) override;

    /// The tap at (col, row): finds its group, chooses its special gem and clears it at once;
    /// answers the group size, or 0 when nothing is cleared (every mark back to MARK_NONE).
    int checkForMatchesAtXY(int col, int row);
    /// The size of the group of unvisited gems that holds this slot, marking them MARK_DELETE;
    /// a gem already leaving the board belongs to no group.
    int findMatchesAtXY(int col, int row);
    /// Every gem on the grid MARK_UNVISITED; answers true.
    bool prepareForQuery();
    /// Every gem on the grid MARK_NONE.
    void queryResetToNormal();

protected:
    /// The burst of a detonating super gem grows with a sine ease and fades for 0.4 s.
    engine::FiniteTimeAction* superEnergyAction() const override;

private:
    GameBoard3() = default;
    /// Turns the `nth` gem of the marked group, counted from the bottom row up, into the place
    /// of a new special gem with `mark`.
    void markSpecialGem(int nth, int mark);
};
