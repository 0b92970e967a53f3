/*
 * Supplies the stand-alone board, the picture encoder, the sheet loader and the grid check that
 * board tests share. ModelBoard builds the real grid and tile batch but answers a gem's requests
 * by recording them, so a test can look at the calls afterwards without game rules reacting. The
 * grid check only reads its arguments and returns text, which lets it run on other boards between
 * frames.
 */
#include "support/BoardTestSupport.h"

#include <cstdio>
#include <set>

#include "board/BoardSaveString.h"
#include "engine/files/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"

ModelBoard* ModelBoard::alloc(int gemTypes) {
    auto* board = new ModelBoard();
    board->gemTypes = gemTypes;
    board->init();
    board->initWithGameParams(GAME_PARAMS{});
    return board;
}

bool ModelBoard::initWithGameParams(GAME_PARAMS params) {
    // An empty state set is passed because this board never enters a state; the glow layer has to
    // exist before a gem asks for a bomb particle.
    buildBoard(params, BoardStateSet{});
    glowLayer = engine::Node::create();
    addChild(glowLayer, 3);
    return true;
}

engine::Node* ModelBoard::applyGemBombParticleOnNode(engine::Node* node) {
    engine::Node* glow = engine::Node::create();
    // Copies the position unchanged, so the glow lines up with the gem only while both parents
    // share the same origin.
    glow->setPosition(node->position());
    glowLayer->addChild(glow, 3);
    return glow;
}

void ModelBoard::removeTileFromGameBoard(TileClass* tile) {
    blocks->removeTile(tile);
    // Keeps the bare pointer and takes no reference. dropTiles() merely counts here, so the slot
    // stays empty and no gem falls.
    removedTiles.push_back(tile);
    dropTiles();
}

void ModelBoard::effectGemDeleteForType(int type, engine::Point point) {
    bursts.emplace_back(type, point);
}

// Sets up the three things the grid check compares: the slot, the tile batch as parent, and the
// stable flag. The position is taken from the slot, so the gem has no distance left to fall.
TileClass* ModelBoard::placeGem(int type, int col, int row) {
    TileClass* tile = TileClass::initWithType(type, 40.0f);
    tile->setPosition(positionOfBlock({col, row}));
    blocks->setBlockTileAtXY(tile, col, row);
    tileBatch->addChild(tile);
    tile->stable = true;
    return tile;
}

// Writes 64 cells row by row, so the picture needs at least 8 rows of 8 characters. For example,
// '2' gives a normal gem of type 2, 'c' a bomb of type 2 and 'C' a super gem of type 2.
std::string saveStringOf(const BoardPicture& picture) {
    std::string text;
    for (int row = 0; row < 8; ++row) {
        for (int col = 0; col < 8; ++col) {
            const char c = picture[row][col];
            // A character outside the three ranges, such as '.', leaves the cell at its default
            // value.
            BoardSaveString::Cell cell;
            if (c >= '0' && c <= '8') cell = {false, c - '0', TILE_EFFECT_NORMAL};
            if (c >= 'a' && c <= 'i') cell = {false, c - 'a', TILE_EFFECT_BOMB};
            if (c >= 'A' && c <= 'I') cell = {false, c - 'A', TILE_EFFECT_SUPER};
            BoardSaveString::appendCell(text, cell);
        }
    }
    return text;
}

void loadGemSheet() {
    // The static initialiser runs on the first call only, so repeated calls do not add the same
    // search path again.
    static const bool searchable = [] {
        engine::FileUtils::shared().addSearchPath(LUMORA_RESOURCE_DIR);
        return true;
    }();
    (void)searchable;
    // A rig's renderer takes the frames with it, so the next rig's tests need the sheet again;
    // a sheet still loaded is not read twice.
    engine::SpriteFrameCache::shared().addSpriteFramesWithFile("tiles_default.plist");
}

std::vector<std::string> boardInvariantFaults(const Blocks& blocks, const engine::Node& tileBatch,
                                              int gemTypes, bool atRest, bool unvisitedAtRest) {
    std::vector<std::string> faults;
    std::set<const TileClass*> seen;
    char line[128];
    for (int col = 0; col < 8; ++col) {
        for (int row = 0; row < 8; ++row) {
            if (blocks.isNullAtXY(col, row)) {
                if (atRest) {
                    std::snprintf(line, sizeof line, "(%d,%d) empty at rest", col, row);
                    faults.push_back(line);
                }
                continue;
            }
            const TileClass* tile = blocks.getBlockAtXY(col, row);
            // The checks below form one chain, so a slot reports at most one fault, the first that
            // applies.
            const char* fault = nullptr;
            // insert() fails on the second sighting, so a shared gem is reported at the later slot
            // in column order, not at the first.
            if (!seen.insert(tile).second)
                fault = "holds a gem that is in another slot too";
            else if (tile->type < 0 || tile->type >= gemTypes)
                fault = "holds a gem of no valid type";
            else if (tile->parent() != &tileBatch)
                fault = "holds a gem outside the tile batch";
            else if (tile->deleting && tile->stable)
                fault = "holds a gem being cleared that is marked at rest";
            else if (atRest && tile->deleting)
                fault = "holds a gem being cleared at rest";
            else if (atRest && !tile->stable)
                fault = "holds a moving gem at rest";
            else if (atRest && tile->matchMark != MARK_NONE &&
                     !(unvisitedAtRest && tile->matchMark == MARK_UNVISITED))
                fault = "holds a marked gem at rest";
            if (!fault) continue;
            std::snprintf(line, sizeof line, "(%d,%d) %s", col, row, fault);
            faults.push_back(line);
        }
    }
    return faults;
}
