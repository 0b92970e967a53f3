// GameBoard1: the swap board. The player drags a gem onto a neighbour and the two trade places;
// if neither ends up in a run they trade back. Its states (GB1_States.h) drop, fill, match
// and clear the gems; everything the three boards share lives in the board base. This class
// adds the swap gesture with its animations, the run search's check step and the swap search
// for hints.
#pragma once

#include "board/GameBoardFactory.h"
#include "board/SwapTiles.h"

class GameBoard1 : public GameBoardFactory {
public:
    /// Where a drag sends a gem.
    enum MOVE_DIRECTION { MOVE_UP = 0, MOVE_DOWN = 1, MOVE_LEFT = 2, MOVE_RIGHT = 3 };

    /// A new board (reference count 1, not autoreleased), or null when init fails.
    static GameBoard1* alloc();

    /// Builds the board: geometry, batches, an empty grid, the option flags, the swap states.
    bool initWithGameParams(GAME_PARAMS params) override;
    /// A touch began at `point` (board points).
    void touchBegan(engine::Point point) override;
    /// A drag of a third of a cell from the touch start tries one swap in that direction.
    void touchMoved(engine::Point point) override;
    /// The touch ended or was cancelled.
    void touchEnd(engine::Point point) override;
    /// 6: types 0 to 5.
    int numberOfGemTypes() const override;
    /// The first gem of one valid swap, or (-1, -1) when there is none.
    STRUCT_TILE_INDEX getValidMove() override;
    /// Drops every swap whose end is still to come (the board is being emptied).
    void cancelPendingMoves() override;

    /// Tries to swap the gem at `index` with its neighbour in `direction`; refusals are logged.
    void tileBeginMoved(STRUCT_TILE_INDEX index, MOVE_DIRECTION direction);

private:
    GameBoard1() = default;
    /// End of a swap: check for runs; swap back when neither gem is in one.
    void tileSwapMoveAnimationStop(SwapTiles* swap, TileClass* mover, TileClass* partner);
    /// End of a swap back: check, and settle when the board is at rest.
    void tileSwapBackAnimationStop(SwapTiles* swap, TileClass* mover, TileClass* partner);
    /// Marks a gem of a swap at rest again, if it is still in `index` and not being cleared.
    void markSwapTileStable(TileClass* tile, STRUCT_TILE_INDEX index);
    /// After the 0.2 s of a swap (or, with `back`, of a swap back) runs its end on the board,
    /// which owns the swap and its two gems until then.
    void runSwapEnd(SwapTiles* swap, TileClass* mover, TileClass* partner, bool back);
};
