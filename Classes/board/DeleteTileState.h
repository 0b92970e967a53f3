// DeleteTileState: the delete pass, the same for every board kind. It clears every marked gem
// from the bottom row up, forms the new bombs and super gems, detonates the special gems it
// reaches (with chain reactions), reports every scored gem, each gem type's group and the
// whole pass, and then lets the board drop. A gem already leaving the board (deleting) is
// never scored twice.
#pragma once

#include "board/Blocks.h"
#include "board/BoardState.h"
#include "board/GameBoardFactory.h"

class DeleteTileState : public BoardState {
public:
    /// A pass that runs in the first frame after the state is entered, or, with `passInEnter`,
    /// within the change of state itself.
    explicit DeleteTileState(bool passInEnter) : passInEnter_(passInEnter) {}

    /// Runs the pass at once when the kind asks for it.
    void enter(GameBoardFactory* board) override;
    /// Runs the whole pass, then the board's dropTiles().
    void execute(GameBoardFactory* board, float seconds) override;

    /// True when (col, row) is on the board and holds a gem not yet handled in this pass and
    /// not already leaving the board (such a position is called open).
    bool checkTileStableAtXY(int col, int row, GameBoardFactory* board) const;
    /// Counts the gem at (col, row) into its type's group and reports it with `delay`.
    void updateDeleteCountAtXY(int col, int row, GameBoardFactory* board, float delay);
    /// Detonates the open gem at (col, row) if it is a bomb; answers whether it did.
    bool checkTileIsBombAtXY(int col, int row, GameBoardFactory* board, float delay);
    /// Detonates the gem at (col, row) if it is a super gem; answers whether it did. Callers
    /// test the position for being open first.
    bool checkTileIsSuperAtXY(int col, int row, GameBoardFactory* board, float delay);

    bool done[Blocks::kMaxCols][Blocks::kMaxRows] = {};  // [col][row]: handled in this pass
    int typeCount[GameBoardFactory::kMaxGemTypes] = {};
    float typeSumX[GameBoardFactory::kMaxGemTypes] = {};
    float typeSumY[GameBoardFactory::kMaxGemTypes] = {};
    int bombCount = 0;
    int superCount = 0;

private:
    /// The start of a detonation at (col, row): marks the gem done, scores it with `delay` and
    /// lets it vanish 0.05 s later; answers that time, where its blast starts.
    float startDetonationAtXY(int col, int row, GameBoardFactory* board, float delay);
    /// Clears the open gem at (col, row) unless it is a special gem, which detonates instead
    /// with `scoreDelay`: scores it with `scoreDelay` and lets it vanish after `vanishDelay`.
    /// Answers whether it was cleared plainly.
    bool clearNeighbourAtXY(int col, int row, GameBoardFactory* board, float scoreDelay,
                            float vanishDelay);
    /// Lifts the open gems from `fromRow` up to row 0 of `col`.
    void liftColumnAtXY(int col, int fromRow, GameBoardFactory* board, float delay);
    /// Forgets the counts of the last pass.
    void clearCounts();
    /// Reports each gem type's group and then the whole pass, after the gems' own reports.
    void reportGroupsAndMove(GameBoardFactory* board, float delay);

    bool passInEnter_;
};
