// BoardTestSupport: shared fixtures for board tests and benchmarks: a minimal board (grid,
// tile batch, glow layer) on which the shared board base and the gem run without any game
// rules, the gem sheet, and a check of the grid's invariants that any board can be held to.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "board/Blocks.h"
#include "board/GameBoardFactory.h"
#include "board/TileClass.h"
#include "engine/render/SpriteBatchNode.h"
#include "support/RecordingBoardDelegate.h"

/// A board with a grid and the batches a gem needs, and no states: it records what its gems
/// ask of it. Gem slots are 40 points, slot (col, row) centred at (40 col + 20, 300 - 40 row).
class ModelBoard : public GameBoardFactory {
public:
    /// A built board (reference count 1) of `gemTypes` gem types.
    static ModelBoard* alloc(int gemTypes = 6);

    bool initWithGameParams(GAME_PARAMS params) override;
    /// A plain node at the gem's position in the glow layer.
    engine::Node* applyGemBombParticleOnNode(engine::Node* node) override;
    void dropTiles() override { ++dropTilesCalls; }
    void removeTileFromGameBoard(TileClass* tile) override;
    void effectGemDeleteForType(int type, engine::Point point) override;
    int numberOfGemTypes() const override { return gemTypes; }
    STRUCT_TILE_INDEX getValidMove() override { return {-1, -1}; }

    /// Puts a new resting gem of `type` into the slot (col, row) and the tile batch.
    TileClass* placeGem(int type, int col, int row);

    engine::Node* glowLayer = nullptr;
    int gemTypes = 6;
    int dropTilesCalls = 0;
    std::vector<TileClass*> removedTiles;               // in the order they left the grid
    std::vector<std::pair<int, engine::Point>> bursts;  // effectGemDeleteForType calls

private:
    ModelBoard() = default;
};

/// A picture of a board, row 0 first: '0' to '8' a normal gem of that type, 'a' to 'i' a bomb
/// and 'A' to 'I' a super gem of type 0 to 8, '.' an empty slot.
using BoardPicture = std::vector<std::string>;
/// The board save string of a picture.
std::string saveStringOf(const BoardPicture& picture);

/// Loads the gem sprite sheet from the built resource pack unless its frames are loaded.
void loadGemSheet();

/// What is wrong with a board's grid: a gem in two slots, a gem whose type is not below
/// `gemTypes`, a grid gem that is not a child of `tileBatch`, a gem being cleared that is marked
/// at rest; with `atRest`, also an empty slot, a gem being cleared or not at rest, or a match
/// mark left (where `unvisitedAtRest`, MARK_UNVISITED counts as no mark, as on the tap board).
/// Empty when all is well.
std::vector<std::string> boardInvariantFaults(const Blocks& blocks, const engine::Node& tileBatch,
                                              int gemTypes, bool atRest,
                                              bool unvisitedAtRest = false);
