/*
 * Drives a real board through a headless rig and reads back what it did. A picture of gems becomes
 * a save string, the board loads it and joins a scene, and each stepped frame lets the board send
 * its reports to the recorder, from which the text and chain queries are built. load() has to come
 * before anything that touches the board, since those methods use the pointer unchecked. Pixel
 * checks rely on the fixed scale set in the constructor.
 */
#include "support/BoardFixture.h"

#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/SpriteBatchNode.h"
#include "support/BoardBot.h"
#include "support/BoardTestSupport.h"

BoardFixture::BoardFixture(egGameType boardKind) : kind(boardKind) {
    // 320 design units across the rig's default 640 pixels give the factor of two that pixelX and
    // pixelY use.
    rig.setDesignResolution(320, 480, engine::ResolutionPolicy::FixedWidth);
    loadGemSheet();
    // Cleared last, so a test sees only messages logged after this setup.
    engine::clearLog();
}

BoardFixture::~BoardFixture() {
    unload();
}

void BoardFixture::unload() {
    if (!board) return;
    // Detached first, so nothing the removal sets off reaches the recorder; release() then gives
    // up the fixture's own reference.
    board->delegate = nullptr;
    board->removeFromParent();
    board->release();
    board = nullptr;
}

void BoardFixture::load(const Picture& picture, GAME_PARAMS params) {
    board = GameBoardFactory::createGameBoardType(kind);
    // A failed ASSERT leaves load() only; the calling test goes on unless it checks for the
    // failure.
    ASSERT_NE(board, nullptr);
    ASSERT_TRUE(board->initWithGameParams(params));
    board->delegate = &recorder;
    board->loadBoardFromString(saveStringOf(picture));
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(board, 4);
    board->scheduleUpdate();
    rig.runScene(scene);
}

TileClass* BoardFixture::gem(int col, int row) const {
    return board->blocks->isNotNullAtXY(col, row) ? board->blocks->getBlockAtXY(col, row) : nullptr;
}

engine::Point BoardFixture::pointAt(int col, int row, float dx, float dy) {
    const engine::Point centre = GameBoardFactory::positionOfBlock(STRUCT_TILE_INDEX{col, row});
    return engine::Point(centre.x + dx, centre.y + dy);
}

// Calls the board's touch handlers directly, with no frame between them, so the rig's input path
// and its pixel conversion play no part.
void BoardFixture::drag(int col, int row, float dx, float dy) {
    board->touchBegan(pointAt(col, row));
    board->touchMoved(pointAt(col, row, dx, dy));
    board->touchEnd(pointAt(col, row, dx, dy));
}

bool BoardFixture::inHintState() const {
    return board->currentState == board->states.hint;
}

std::vector<engine::Node*> BoardFixture::hintSigns() const {
    std::vector<engine::Node*> signs;
    for (engine::Node* child : board->tileBatch->children())
        if (!dynamic_cast<TileClass*>(child)) signs.push_back(child);
    return signs;
}

bool BoardFixture::runUntilRest(float limit) {
    // Earlier noMove reports stay in the recorder, so only a count above this one means the board
    // has come to rest again.
    const int noMoves = recorder.count("noMove");
    // At least one frame runs before the first check when `limit` is positive; a limit of 0.5
    // allows 30 frames.
    for (int frame = 0; frame < limit * 60; ++frame) {
        frames(1);
        if (inHintState() || recorder.count("noMove") > noMoves) return true;
    }
    return false;
}

std::string BoardFixture::gridFault(bool atRest) const {
    return boardInvariantFault(board, atRest);
}

namespace {

// The window pixel (y from the bottom) of a board point: the board's lower left corner is at
// design (0, 82), two pixels per design point.
int pixelX(float boardX) {
    return static_cast<int>(2 * boardX);
}
int pixelY(float boardY) {
    // Board y 0 maps to pixel 164 and board y 320 to pixel 804.
    return static_cast<int>(2 * (82 + boardY));
}
bool lit(engine::Color4B c) {
    // Sums the three colour channels and ignores alpha, so a very dark pixel such as (20, 20, 20)
    // counts as unlit.
    return c.r + c.g + c.b > 60;
}

}  // namespace

bool BoardFixture::litNear(const engine::Pixels& pixels, engine::Point boardPoint) {
    const int x = pixelX(boardPoint.x), y = pixelY(boardPoint.y);
    for (int dx = -2; dx <= 2; ++dx)
        for (int dy = -2; dy <= 2; ++dy)
            if (lit(pixels.at(x + dx, y + dy))) return true;
    return false;
}

int BoardFixture::litOutsideBoard(const engine::Pixels& pixels) {
    int count = 0;
    for (int y = 0; y < pixels.height; ++y) {
        // Skips rows 164 to 804, both included, so the board's own edge rows are not counted.
        if (y >= pixelY(0) && y <= pixelY(320)) continue;
        for (int x = 0; x < pixels.width; ++x) count += lit(pixels.at(x, y));
    }
    return count;
}

void BoardFixture::keepPicture(const engine::Pixels& pixels, const std::string& name) {
    if (const char* dir = std::getenv("LUMORA_PICTURE_DIR")) {
        EXPECT_TRUE(pixels.savePng(std::string(dir) + "/" + name));
    }
}

std::vector<std::string> BoardFixture::lines() const {
    std::vector<std::string> all;
    for (const BoardReport& report : recorder.reports) all.push_back(report.describe());
    return all;
}

std::vector<std::string> BoardFixture::firstPass() const {
    std::vector<std::string> pass;
    for (const BoardReport& report : recorder.reports) {
        // noMove reports are left out so that they cannot shift the sequence; the pass ends with
        // addMoveScore, or with the last report if none came.
        if (report.call == "noMove") continue;
        pass.push_back(report.describe());
        if (report.call == "addMoveScore") break;
    }
    return pass;
}

std::vector<int> BoardFixture::groupChains() const {
    std::vector<int> chains;
    for (const BoardReport& report : recorder.reports)
        if (report.call == "addGroupScore") chains.push_back(report.chain);
    return chains;
}

BoardFixture::Picture quietBoard(int firstType) {
    BoardFixture::Picture picture;
    for (int row = 0; row < 8; ++row) {
        std::string line;
        // With firstType 1, even rows read "12121212" and odd rows "34343434". The largest digit
        // is firstType + 3, so firstType may be at most 5 for saveStringOf to read every character
        // as a normal gem.
        for (int col = 0; col < 8; ++col)
            line += static_cast<char>('0' + firstType + 2 * (row % 2) + col % 2);
        picture.push_back(line);
    }
    return picture;
}
