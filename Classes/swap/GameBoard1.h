// GameBoard1: the swap board. The player drags a gem onto a neighbour and the two trade places;
// if neither ends up in a run they trade back. A state machine (GB1_State) drops, fills,
// matches and clears the gems; this class holds the grid and the batches, turns touches into
// swaps, animates falls, knows when the board is at rest, shows the effects of special gems and
// hints, and forwards score reports to the scene with the chain counter.
#pragma once

#include "board/Blocks.h"
#include "board/GameBoardFactory.h"
#include "board/SwapTiles.h"
#include "board/TileClass.h"

namespace engine {
class ParticleBatchNode;
class SpriteBatchNode;
}  // namespace engine

class GB1_State;

class GameBoard1 : public GameBoardFactory {
public:
    /// Where a drag sends a gem.
    enum MOVE_DIRECTION { MOVE_UP = 0, MOVE_DOWN = 1, MOVE_LEFT = 2, MOVE_RIGHT = 3 };

    /// A new board (reference count 1, not autoreleased), or null when init fails.
    static GameBoard1* alloc();
    ~GameBoard1() override;

    // --- The board's life, called by the scene ------------------------------------------------
    /// Builds the board: geometry, batches, an empty grid, the option flags.
    bool initWithGameParams(GAME_PARAMS params) override;
    /// Runs the current state for one frame.
    void update(float seconds) override;
    /// A touch began at `point` (board points).
    void touchBegan(engine::Point point) override;
    /// A drag of a third of a cell from the touch start tries one swap in that direction.
    void touchMoved(engine::Point point) override;
    /// The touch ended or was cancelled.
    void touchEnd(engine::Point point) override;
    /// Fills (or refills) the board and plays.
    void startGame() override;
    /// Lets every gem fall off the board.
    void endGame() override;
    /// The board save string; a gem already being cleared is written as an empty cell.
    std::string serializeToString() override;
    /// Rebuilds the gems of a built, not yet started board from a board save string.
    void loadBoardFromString(const std::string& text) override;
    /// 6: types 0 to 5.
    int numberOfGemTypes() const override;

    // --- Called by gems and states --------------------------------------------------------------
    /// The glow that follows a bomb gem, in the bomb-glow batch.
    engine::Node* applyGemBombParticleOnNode(engine::Node* node) override;
    /// Lets gems fall into gaps (changes to the drop state unless the board is being emptied).
    void dropTiles() override;
    /// Takes a gem out of the grid, then dropTiles().
    void removeTileFromGameBoard(TileClass* tile) override;
    /// The shatter burst of a cleared gem of `type` at `point`.
    void effectGemDeleteForType(int type, engine::Point point) override;

    /// Leaves the current state for `state` (null: none).
    void changeState(GB1_State* state);
    /// The centre of a slot in board points.
    engine::Point positionOfBlock(STRUCT_TILE_INDEX index) const override;
    /// Tries to swap the gem at `index` with its neighbour in `direction`; refusals are logged.
    void tileBeginMoved(STRUCT_TILE_INDEX index, MOVE_DIRECTION direction);
    /// Animates `tile` falling from one slot position to another after `delay` seconds.
    void dropTile(TileClass* tile, STRUCT_TILE_INDEX from, STRUCT_TILE_INDEX to, float delay);
    /// End of a fall: the landing sound, the hop, and the rest step when the board is at rest.
    void dropTileDone(TileClass* tile);
    /// True when every slot holds a resting, unmarked gem; the first time, also places the
    /// start specials when the game asks for them.
    bool boardIsStable();
    /// The rest step: on a board at rest, checks for runs and, still at rest, resets the chain
    /// and enters the hint state (or reports noMove). Answers false when the board was not at
    /// rest (nothing done).
    bool settleIfAtRest();
    /// The gem type at (col, row), or 6 off the board or for an empty slot.
    int getTileTypeAtXY(int col, int row) const;

    /// Score reports of the delete pass, forwarded to the delegate with the chain counter.
    void addTileScore(engine::Point point, int type, float delay, bool timeBonus);
    void addGroupScore(engine::Point point, int type, float delay, int count);
    void addMoveScore(engine::Point point, float delay, int gems, int bombs, int supers);

    /// The first gem of one valid swap, or (-1, -1) when there is none.
    STRUCT_TILE_INDEX getValidMove() const;
    /// Shows the pulsing hint sign on a slot (when the player has hints on).
    void showHintAt(STRUCT_TILE_INDEX index);
    /// Starts one wave of highlight flashes across the resting gems.
    void shineTiles();

    /// Explosion at a slot: sound, particles, screen shake 8.
    void effectGemBomb(STRUCT_TILE_INDEX index, float delay);
    /// Cross-shaped flash at a slot: sound, two beams and a burst, screen shake 10.
    void effectGemSuper(STRUCT_TILE_INDEX index, float delay);
    /// The flash where a bomb forms.
    void showFormBombEffectOnNode(engine::Node* node);
    /// The flash where a super gem forms.
    void showFormSuperEffectOnNode(engine::Node* node);
    /// Drops every swap whose end is still to come (the board is being emptied).
    void cancelSwapEnds();

    /// Stops the board's scheduled updates, then leaves the scene.
    void onExit() override;

    Blocks* blocks = nullptr;  // owned
    engine::SpriteBatchNode* tileBatch = nullptr;
    engine::ParticleBatchNode* shatterBatch = nullptr;
    engine::ParticleBatchNode* explosionBatch = nullptr;
    engine::ParticleBatchNode* bombGlowBatch = nullptr;
    GB1_State* currentState = nullptr;  // not owned: the states are singletons
    int chain = 1;
    bool touchActive = false;
    // The rest step has run since the last fall or swap began; a board that comes to rest
    // without a landing (loaded full) gets it from the check state instead.
    bool restStepDone = false;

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
    /// Chain back to 1; the hint state when a move exists, else noMove.
    void comeToRest();
    /// The start specials: `count` random normal gems of a full board become `effect`.
    void turnRandomNormalGemsInto(int count, TILE_EFFECT effect);
    /// True when a gem of a full board is a normal gem.
    bool hasNormalGem() const;
};
