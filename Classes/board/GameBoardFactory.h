// GameBoardFactory: the abstract board every control type derives from. It makes boards by
// control type, keeps the start options and the delegate, and writes and reads the board save
// string for every board; a board supplies its grid, its number of gem types and its slot
// positions. Operations a board must provide log their name and an error in the base.
#pragma once

#include <string>

#include "board/ClippedNode.h"
#include "board/GameBoardFactoryDelegate.h"
#include "board/GameParams.h"
#include "board/TileIndex.h"

class Blocks;
class TileClass;

class GameBoardFactory : public ClippedNode {
public:
    /// A new board of the control type (reference count 1, not autoreleased; the caller owns
    /// it), or null for a type that has no board. Defined in game/BoardKinds.cpp, the one file
    /// that knows the board kinds.
    static GameBoardFactory* createGameBoardType(egGameType type);
    /// True when createGameBoardType makes a board of the control type (same file).
    static bool canCreateGameBoardType(egGameType type);

    /// Runs ClippedNode::init.
    bool init() override;
    /// Runs the board's state machine for one frame.
    void update(float seconds) override;

    /// Builds the board: size, position, batches, grid, options.
    virtual bool initWithGameParams(GAME_PARAMS params);
    /// A touch began at `point` (board points).
    virtual void touchBegan(engine::Point point);
    /// The touch ended or was cancelled; the scene also calls it to forget a pending touch.
    virtual void touchEnd(engine::Point point);
    /// The touch moved to `point`.
    virtual void touchMoved(engine::Point point);
    /// Starts (or restarts) filling and playing the board.
    virtual void startGame();
    /// Lets every gem fall off the board.
    virtual void endGame();
    /// The board save string (see BoardSaveString).
    virtual std::string serializeToString();
    /// Rebuilds the gems of a built, not yet started board from a board save string.
    virtual void loadBoardFromString(const std::string& text);
    /// The glow that follows the bomb gem `node`, or null.
    virtual engine::Node* applyGemBombParticleOnNode(engine::Node* node) = 0;
    /// Lets gems fall into gaps.
    virtual void dropTiles() = 0;
    /// Takes `tile` out of the grid, then dropTiles().
    virtual void removeTileFromGameBoard(TileClass* tile) = 0;
    /// Shows the clearing burst of a gem of `type` at `point` (board points).
    virtual void effectGemDeleteForType(int type, engine::Point point) = 0;

    /// How many gem types the board draws from (a saved type at or above it is malformed).
    virtual int numberOfGemTypes() const = 0;
    /// The centre of a slot in board points.
    virtual engine::Point positionOfBlock(STRUCT_TILE_INDEX index) const = 0;

protected:
    /// The save string of `blocks`: 64 cells, row 0 first; a gem already being cleared is
    /// written as an empty cell. Logs the text; answers "" (unlogged) when no gem is written.
    std::string saveStringOfBlocks(const Blocks& blocks) const;
    /// Creates the gems of a save string into `blocks` and `tileBatch`, at rest; empty cells
    /// leave their slots empty for the fill step.
    void loadBlocksFromSaveString(const std::string& text, Blocks& blocks, engine::Node& tileBatch);

private:
    /// Logs the name of an operation the board should have provided.
    static void logNotImplemented(const char* operation);

public:
    bool specialGemsAtStart = false;
    bool bigBombs = false;
    bool timeBonusGems = false;
    bool chainBoost = false;
    GameBoardFactoryDelegate* delegate = nullptr;  // not owned; no reports while null
};
