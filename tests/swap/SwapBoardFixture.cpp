/*
 * Turns a picture of gems into a running swap board and reads back what the board did. The
 * constructor sets the resolution, the resource path and the gem frames; load() then restores a
 * board from the picture's save string and puts it in a scene, and the test starts it and steps
 * its frames. Reports gather in `recorder`, which lines(), firstPass() and runUntilRest() read and
 * unload() does not empty. load() overwrites `board`, so a test that loads again calls unload()
 * first.
 */
#include "SwapBoardFixture.h"

#include "board/BoardSaveString.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/files/FileUtils.h"
#include "engine/render/SpriteBatchNode.h"
#include "engine/render/SpriteFrameCache.h"
#include "swap/GB1_States.h"

std::vector<std::string> SwapBoardFixture::lines() const {
    std::vector<std::string> all;
    for (const BoardReport& report : recorder.reports) all.push_back(report.describe());
    return all;
}

std::vector<std::string> SwapBoardFixture::firstPass() const {
    std::vector<std::string> pass;
    for (const BoardReport& report : recorder.reports) {
        // noMove reports are left out wherever they fall. Without an addMoveScore yet, the result
        // is every other report so far.
        if (report.call == "noMove") continue;
        pass.push_back(report.describe());
        if (report.call == "addMoveScore") break;
    }
    return pass;
}

SwapBoardFixture::SwapBoardFixture() {
    rig.setDesignResolution(320, 480, engine::ResolutionPolicy::FixedWidth);
    engine::FileUtils::shared().addSearchPath(LUMORA_RESOURCE_DIR);
    engine::SpriteFrameCache::shared().addSpriteFramesWithFile("tiles_default.plist");
    engine::clearLog();
}

SwapBoardFixture::~SwapBoardFixture() {
    unload();
}

void SwapBoardFixture::unload() {
    if (!board) return;
    // The delegate goes first, so nothing the board does while leaving reaches the recorder. Then
    // the scene's hold and the fixture's own are given up, and the null pointer makes the
    // destructor's second call harmless.
    board->delegate = nullptr;
    board->removeFromParent();
    board->release();
    board = nullptr;
}

std::string SwapBoardFixture::saveStringOf(const Picture& picture) {
    std::string text;
    for (int row = 0; row < 8; ++row) {
        for (int col = 0; col < 8; ++col) {
            const char c = picture[row][col];
            BoardSaveString::Cell cell;
            cell.empty = c == '.';
            // The letter or digit gives the type by its distance from the first of its range: '2'
            // is a normal gem, 'c' a bomb and 'C' a super gem, all of type 2.
            if (c >= '0' && c <= '5') cell = {false, c - '0', TILE_EFFECT_NORMAL};
            if (c >= 'a' && c <= 'f') cell = {false, c - 'a', TILE_EFFECT_BOMB};
            if (c >= 'A' && c <= 'F') cell = {false, c - 'A', TILE_EFFECT_SUPER};
            BoardSaveString::appendCell(text, cell);
        }
    }
    return text;
}

void SwapBoardFixture::load(const Picture& picture, GAME_PARAMS params) {
    board = static_cast<GameBoard1*>(GameBoardFactory::createGameBoardType(egSwap));
    ASSERT_NE(board, nullptr);
    ASSERT_TRUE(board->initWithGameParams(params));
    board->delegate = &recorder;
    board->loadBoardFromString(saveStringOf(picture));
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(board, 4);
    board->scheduleUpdate();
    rig.runScene(scene);
}

TileClass* SwapBoardFixture::gem(int col, int row) const {
    return board->blocks->isNotNullAtXY(col, row) ? board->blocks->getBlockAtXY(col, row) : nullptr;
}

void SwapBoardFixture::drag(int col, int row, float dx, float dy) {
    const engine::Point from = board->positionOfBlock(STRUCT_TILE_INDEX{col, row});
    board->touchBegan(from);
    board->touchMoved(engine::Point(from.x + dx, from.y + dy));
    board->touchEnd(engine::Point(from.x + dx, from.y + dy));
}

bool SwapBoardFixture::inHintState() const {
    return board->currentState == GB1_sHint::shared();
}

std::vector<engine::Node*> SwapBoardFixture::hintSigns() const {
    std::vector<engine::Node*> signs;
    for (engine::Node* child : board->tileBatch->children())
        if (!dynamic_cast<TileClass*>(child)) signs.push_back(child);
    return signs;
}

bool SwapBoardFixture::runUntilRest(float limit) {
    // Only a noMove reported after this point counts. The loop steps before it checks, so even a
    // resting board runs one frame; a limit of 0.5 allows 30.
    const int noMoves = recorder.count("noMove");
    for (int frame = 0; frame < limit * 60; ++frame) {
        frames(1);
        if (inHintState() || recorder.count("noMove") > noMoves) return true;
    }
    return false;
}

// Equal gems stand two slots apart, so one swap brings at most two together. Types 0 and 5 are
// absent and free for a test to draw with.
SwapBoardFixture::Picture quietBoard() {
    return {"12121212", "34343434", "12121212", "34343434",
            "12121212", "34343434", "12121212", "34343434"};
}
