#include "board/GameBoardFactory.h"

#include "board/Blocks.h"
#include "board/BoardSaveString.h"
#include "board/TileClass.h"
#include "engine/core/Log.h"

bool GameBoardFactory::init() {
    return ClippedNode::init();
}

void GameBoardFactory::logNotImplemented(const char* operation) {
    engine::log("GameBoardFactory::%s", operation);
    engine::log("ERROR: to be implemented by subclasses");
}

void GameBoardFactory::update(float) {
    logNotImplemented("update");
}

bool GameBoardFactory::initWithGameParams(GAME_PARAMS) {
    logNotImplemented("initWithGameParams");
    return true;
}

void GameBoardFactory::touchBegan(engine::Point) {
    logNotImplemented("touchBegan");
}

void GameBoardFactory::touchEnd(engine::Point) {
    logNotImplemented("touchEnd");
}

void GameBoardFactory::forgetTouch() {
    touchEnd(touchStart);
}

void GameBoardFactory::touchMoved(engine::Point) {
    logNotImplemented("touchMoved");
}

void GameBoardFactory::startGame() {
    logNotImplemented("startGame");
}

void GameBoardFactory::endGame() {
    logNotImplemented("endGame");
}

std::string GameBoardFactory::serializeToString() {
    logNotImplemented("serializeToString");
    return {};
}

void GameBoardFactory::loadBoardFromString(const std::string&) {
    logNotImplemented("loadBoardFromString");
}

std::string GameBoardFactory::saveStringOfBlocks(const Blocks& blocks) const {
    std::string text;
    bool anyGem = false;
    for (int row = 0; row < 8; ++row) {
        for (int col = 0; col < 8; ++col) {
            BoardSaveString::Cell cell;
            // A gem being cleared is already scored and only waiting to leave.
            if (blocks.isNotNullAtXY(col, row)) {
                const TileClass* tile = blocks.getBlockAtXY(col, row);
                if (!tile->deleting)
                    cell = {false, tile->type, tile->effect, tile->locked, tile->timeBonus};
            }
            anyGem |= !cell.empty;
            BoardSaveString::appendCell(text, cell);
        }
    }
    if (!anyGem) return {};
    engine::log("Serialized:%s", text.c_str());
    return text;
}

void GameBoardFactory::loadBlocksFromSaveString(const std::string& text, Blocks& blocks,
                                                engine::Node& tileBatch) {
    const BoardSaveString::Cells cells = BoardSaveString::read(text, numberOfGemTypes());
    for (int i = 0; i < BoardSaveString::kCells; ++i) {
        const BoardSaveString::Cell& cell = cells[i];
        if (cell.empty) continue;
        const STRUCT_TILE_INDEX index{i % 8, i / 8};
        TileClass* tile = TileClass::initWithType(cell.type, 40.0f);
        tile->setPosition(positionOfBlock(index));
        blocks.setBlockTile(tile, index);
        tileBatch.addChild(tile);
        tile->stable = true;
        tile->changeEffect(static_cast<TILE_EFFECT>(cell.effect), 0.0f);
        tile->locked = cell.locked;
        tile->setTimeBonus(cell.timeBonus);
    }
}
