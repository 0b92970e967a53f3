// GB1_sDeleteTile: the delete pass. On its first frame it clears every marked gem from the
// bottom row up, forms the new bombs and super gems, detonates the special gems it reaches
// (with chain reactions), reports every scored gem, each gem type's group and the whole pass,
// and then lets the board drop. A gem already leaving the board (deleting) is never scored twice.
#pragma once

#include "common/SharedInstance.h"
#include "swap/GB1_State.h"

class GB1_sDeleteTile : public GB1_State {
public:
    /// The one instance, made on the first call.
    static GB1_sDeleteTile* shared() { return SharedInstance<GB1_sDeleteTile>::get(); }

    /// Runs the whole pass, then the board's dropTiles().
    void execute(GameBoard1* board, float seconds) override;

    /// True when (col, row) is on the board and holds a gem not yet handled in this pass and
    /// not already leaving the board (such a position is called open).
    bool checkTileStableAtXY(int col, int row, GameBoard1* board) const;
    /// Counts the gem at (col, row) into its type's group and reports it with `delay`.
    void updateDeleteCountAtXY(int col, int row, GameBoard1* board, float delay);
    /// Detonates the open gem at (col, row) if it is a bomb; answers whether it did.
    bool checkTileIsBombAtXY(int col, int row, GameBoard1* board, float delay);
    /// Detonates the gem at (col, row) if it is a super gem; answers whether it did. Callers
    /// test the position for being open first.
    bool checkTileIsSuperAtXY(int col, int row, GameBoard1* board, float delay);

    bool done[8][8] = {};  // [col][row]: handled in this pass
    int typeCount[6] = {};
    float typeSumX[6] = {};
    float typeSumY[6] = {};
    int bombCount = 0;
    int superCount = 0;

private:
    /// The start of a detonation at (col, row): marks the gem done, scores it with `delay` and
    /// lets it vanish 0.05 s later; answers that time, where its blast starts.
    float startDetonationAtXY(int col, int row, GameBoard1* board, float delay);
    /// Clears the open gem at (col, row) unless it is a special gem, which detonates instead
    /// with `scoreDelay`: scores it with `scoreDelay` and lets it vanish after `vanishDelay`.
    /// Answers whether it was cleared plainly.
    bool clearNeighbourAtXY(int col, int row, GameBoard1* board, float scoreDelay,
                            float vanishDelay);
    /// Lifts the open gems from `fromRow` up to row 0 of `col`.
    void liftColumnAtXY(int col, int fromRow, GameBoard1* board, float delay);
};
