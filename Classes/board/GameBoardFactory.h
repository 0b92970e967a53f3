// GameBoardFactory: the board every control type derives from, and all that the three kinds
// share: the start options and the delegate, the grid and the batches, the run of the kind's
// state machine, falling gems and coming to rest, score reports with the chain counter, the
// effects of special gems, hints and shine waves, and the board save string. A kind adds its
// gesture, its match or group search, its move search and its own states.
#pragma once

#include <string>

#include "board/Blocks.h"
#include "board/BoardState.h"
#include "board/ClippedNode.h"
#include "board/GameBoardFactoryDelegate.h"
#include "board/GameParams.h"
#include "board/TileClass.h"
#include "board/TileIndex.h"

namespace engine {
class FiniteTimeAction;
class ParticleBatchNode;
class SpriteBatchNode;
}  // namespace engine

class GameBoardFactory : public ClippedNode {
public:
    /// The most gem types a board draws from (the slide board's nine).
    static constexpr int kMaxGemTypes = 9;
    /// Edge of a slot in board points.
    static constexpr float kCell = 40.0f;
    /// The neighbours a group search visits, as (col, row) steps in its order: up, down,
    /// left, right.
    static constexpr int kNeighbours[4][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};

    /// A new board of the control type (reference count 1, not autoreleased; the caller owns
    /// it), or null for a type that has no board. Defined in game/BoardKinds.cpp, the one file
    /// that knows the board kinds.
    static GameBoardFactory* createGameBoardType(egGameType type);
    /// True when createGameBoardType makes a board of the control type (same file).
    static bool canCreateGameBoardType(egGameType type);

    /// Runs ClippedNode::init.
    bool init() override;
    /// Runs the current state for one frame.
    void update(float seconds) override;

    // --- What a kind provides -------------------------------------------------------------------
    /// Logs that a kind should build the board; answers true. Each kind calls it first, then
    /// buildBoard.
    virtual bool initWithGameParams(GAME_PARAMS params);
    /// A touch began at `point` (board points).
    virtual void touchBegan(engine::Point point);
    /// The touch ended.
    virtual void touchEnd(engine::Point point);
    /// The scene stopped listening to the pending touch (play stopped, or the touch was
    /// cancelled): it must make no move. Here: touchEnd at the touch's start.
    virtual void forgetTouch();
    /// The touch moved to `point`.
    virtual void touchMoved(engine::Point point);
    /// How many gem types the board draws from (a saved type at or above it is malformed).
    virtual int numberOfGemTypes() const = 0;
    /// A slot of one move the player can make, or (-1, -1) when there is none.
    virtual STRUCT_TILE_INDEX getValidMove() = 0;
    /// True when every slot holds a resting, unmarked gem; the first time, also places the
    /// start specials when the game asks for them.
    virtual bool boardIsStable();
    /// End of a fall: the landing sound and hop, and the rest step when the board is at rest.
    virtual void dropTileDone(TileClass* tile);

    // --- The board's life, called by the scene ------------------------------------------------
    /// Fills (or refills) the board and plays: the drop state.
    void startGame();
    /// Lets every gem fall off the board.
    void endGame();
    /// The board save string: 64 cells, row 0 first; a gem already being cleared is written as
    /// an empty cell. Logs the text; answers "" (unlogged) when no gem is written.
    std::string serializeToString();
    /// The same text, without the log line (the state hash reads it).
    std::string boardText() const;
    /// Creates the gems of a save string into the grid of a built, not yet started board, at
    /// rest; empty cells leave their slots empty for the fill step.
    void loadBoardFromString(const std::string& text);

    // --- Called by gems and states -----------------------------------------------------------
    /// The glow that follows a bomb gem, in the bomb-glow batch.
    virtual engine::Node* applyGemBombParticleOnNode(engine::Node* node);
    /// Lets gems fall into gaps (the drop state, unless the board is being emptied).
    virtual void dropTiles();
    /// Takes a gem out of the grid, then dropTiles().
    virtual void removeTileFromGameBoard(TileClass* tile);
    /// The shatter burst of a cleared gem of `type` at `point`.
    virtual void effectGemDeleteForType(int type, engine::Point point);
    /// Drops every move of the kind whose end is still to come (the board is being emptied).
    virtual void cancelPendingMoves() {}

    /// Leaves the current state for `state` (null: none).
    void changeState(BoardState* state);
    /// Sets the match mark of every gem on the grid.
    void setEveryMatchMark(int mark);
    /// Animates `tile` falling from one slot position to another after `delay` seconds.
    void dropTile(TileClass* tile, STRUCT_TILE_INDEX from, STRUCT_TILE_INDEX to, float delay);
    /// The rest step: on a board at rest, runs the check step (if the kind has one) and, still
    /// at rest, restarts the chain and enters the hint state (or reports noMove). Answers false
    /// when the board was not at rest (nothing done).
    bool settleIfAtRest();

    /// The centre of a slot in board points (also for slots off the grid).
    static engine::Point positionOfBlock(STRUCT_TILE_INDEX index);
    /// The slot under a board point (truncation toward zero), or (-1, -1) off the grid.
    static STRUCT_TILE_INDEX indexOfPoint(engine::Point point);
    /// True when (col, row) lies on the grid.
    static bool isOnGrid(int col, int row);
    /// The gem type at (col, row), or numberOfGemTypes() off the board or for an empty slot.
    int getTileTypeAtXY(int col, int row) const;

    /// Score reports of the delete pass, forwarded to the delegate with the chain counter. A
    /// group report also cancels a pending chain reset: the chain goes on.
    void addTileScore(engine::Point point, int type, float delay, bool timeBonus);
    void addGroupScore(engine::Point point, int type, float delay, int count);
    void addMoveScore(engine::Point point, float delay, int gems, int bombs, int supers);
    /// Scheduled chain reset: unschedules itself, chain back to 1.
    void resetChainCount(float seconds);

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

    /// Stops the board's scheduled selectors, then leaves the scene.
    void onExit() override;

protected:
    /// Builds what every kind has: options, geometry, batches, an empty grid, the chain at 1,
    /// and the kind's states.
    void buildBoard(GAME_PARAMS params, const BoardStateSet& kindStates);
    /// Steps 1 to 4 of a landing: sound, at rest, hop. Answers false while the board is being
    /// emptied (nothing more to do).
    bool landTile(TileClass* tile);
    /// The chain when the board comes to rest: back to 1.
    virtual void restartChainAtRest() { chain = 1; }
    /// The burst of a detonating super gem: grows, then fades.
    virtual engine::FiniteTimeAction* superEnergyAction() const;
    /// The start specials, once: two bombs, then two super gems, at random normal gems.
    void placeStartSpecials();
    /// Restarts the chain and enters the hint state when a move exists, else reports noMove.
    void comeToRest();

private:
    /// Logs the name of an operation the board should have provided.
    static void logNotImplemented(const char* operation);
    /// The start specials: `count` random normal gems of a full board become `effect`.
    void turnRandomNormalGemsInto(int count, TILE_EFFECT effect);
    /// True when a gem of a full board is a normal gem.
    bool hasNormalGem() const;

public:
    bool specialGemsAtStart = false;
    bool bigBombs = false;
    bool timeBonusGems = false;
    bool chainBoost = false;
    GameBoardFactoryDelegate* delegate = nullptr;  // not owned; no reports while null

    engine::RefPtr<Blocks> blocks;
    engine::SpriteBatchNode* tileBatch = nullptr;
    engine::ParticleBatchNode* shatterBatch = nullptr;
    engine::ParticleBatchNode* explosionBatch = nullptr;
    engine::ParticleBatchNode* bombGlowBatch = nullptr;
    BoardStateSet states;                // the kind's states (singletons, not owned)
    BoardState* currentState = nullptr;  // not owned
    int chain = 1;
    bool touchActive = false;
    engine::Point touchStart;  // where the pending touch began (board points)
    // The rest step has run since the last fall or move began; a board that comes to rest
    // without a landing (loaded full) gets it from its check or fill step instead.
    bool restStepDone = false;

private:
    engine::RefPtr<engine::Sprite> hintSign;   // shown by showHintAt, off the board in between
    engine::RefPtr<engine::Action> hintPulse;  // its three pulses, then its leave
};
