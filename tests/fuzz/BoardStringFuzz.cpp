// Fuzzes loading a saved board: the first byte picks the board, and any text after it builds a
// board where no gem is in two slots, every slot is empty or holds a resting gem of one of the
// board's types inside its tile batch, and what the board then saves loads back into the same
// board (but for a gem whose effect was read as a number of several digits: its cell is too
// long and comes back as a plain gem).
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/actions/ActionManager.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/particles/ParticleBatchNode.h"
#include "engine/render/SpriteBatchNode.h"
#include "support/BoardTestSupport.h"
#include "support/FuzzTarget.h"

namespace {

// Checks a board loaded from a save string and answers what it saves.
std::string checkAndSave(GameBoardFactory& board, const Blocks& blocks,
                         const engine::Node& tileBatch) {
    const int gemTypes = board.numberOfGemTypes();
    if (!boardInvariantFaults(blocks, tileBatch, gemTypes, false).empty()) __builtin_trap();
    for (int col = 0; col < 8; ++col)
        for (int row = 0; row < 8; ++row)
            if (blocks.isNotNullAtXY(col, row) && !blocks.getBlockAtXY(col, row)->stable)
                __builtin_trap();
    return board.serializeToString();
}

// Empties a board for the next input: its grid, its gems and whatever effects they started.
// Building a board for every input held the target near 100 inputs a second. Nothing else runs
// in this process, so every action stops at once, before the gems leave one by one.
void empty(GameBoardFactory& board) {
    engine::Director::shared()->actionManager().removeAllActions();
    board.blocks->setAllBlocksToNull();
    board.tileBatch->removeAllChildren();
    for (engine::Node* batch : std::initializer_list<engine::Node*>{
             board.shatterBatch, board.explosionBatch, board.bombGlowBatch}) {
        if (batch) batch->removeAllChildren();
    }
    engine::AutoreleasePool::shared().drain();
}

// Loads `text` into `board`, emptied first; answers what the board saves.
std::string load(GameBoardFactory& board, const std::string& text) {
    empty(board);
    board.loadBoardFromString(text);
    return checkAndSave(board, *board.blocks, *board.tileBatch);
}

// One model board per gem-type count the kinds use, and a board of every kind, built once.
ModelBoard& modelBoard(int gemTypes) {
    static ModelBoard* const boards[] = {ModelBoard::alloc(4), ModelBoard::alloc(6),
                                         ModelBoard::alloc(9)};
    for (ModelBoard* board : boards) {
        if (board->numberOfGemTypes() == gemTypes) {
            board->glowLayer->removeAllChildren();
            return *board;
        }
    }
    __builtin_trap();
}

GameBoardFactory& kindBoard(egGameType kind) {
    static GameBoardFactory* boards[3] = {};
    GameBoardFactory*& board = boards[kind - egSwap];
    if (!board) {
        board = GameBoardFactory::createGameBoardType(kind);
        board->initWithGameParams(GAME_PARAMS{});
    }
    return *board;
}

// The cells of a save string, in order.
std::vector<std::string_view> cellsOf(std::string_view text) {
    std::vector<std::string_view> cells;
    for (std::size_t start = text.find('~'); start != std::string_view::npos;) {
        const std::size_t end = text.find('~', start + 1);
        cells.push_back(
            text.substr(start + 1, end == std::string_view::npos ? end : end - start - 1));
        start = end;
    }
    return cells;
}

// True when every gem the first save wrote in seven characters, and every empty slot, is the
// same in the second.
bool sameWellFormedCells(const std::string& first, const std::string& second) {
    const std::vector<std::string_view> a = cellsOf(first), b = cellsOf(second);
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const bool wellFormed = a[i].empty() || a[i].size() == 7;
        if (wellFormed ? a[i] != b[i] : b[i].size() != 7) return false;
    }
    return true;
}

}  // namespace

// The first byte picks the board; the rest is the save string.
LUMORA_FUZZ_TARGET(boardstring) {
    if (size == 0) return 0;
    engine::setLogToStderr(false);
    loadGemSheet();
    // '0' to '5': a model board of 6, 9 or 4 gem types, then the swap, slide and tap boards.
    const int choice = data[0] % 6;
    const int modelGemTypes[] = {6, 9, 4};
    const egGameType kinds[] = {egSwap, egSlide, egTap};
    GameBoardFactory& board =
        choice < 3 ? modelBoard(modelGemTypes[choice]) : kindBoard(kinds[choice - 3]);
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::string saved = load(board, text);
    if (!sameWellFormedCells(saved, load(board, saved))) __builtin_trap();
    empty(board);
    engine::setLogToStderr(true);
    return 0;
}
