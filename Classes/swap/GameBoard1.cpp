#include "swap/GameBoard1.h"

#include <cmath>

#include "common/KoMath.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/core/Log.h"
#include "engine/particles/ParticleBatchNode.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatchNode.h"
#include "presentation/KoFollowNode.h"
#include "presentation/KoMusicBox.h"
#include "presentation/RemoveFromParentAndCleanUp.h"
#include "swap/GB1_sCheckChain.h"
#include "swap/GB1_sDeleteAllTiles.h"
#include "swap/GB1_sDropTile.h"
#include "swap/GB1_sHint.h"
#include "swap/HintSetting.h"
#include "swap/MatchGrid.h"

using namespace engine;

namespace {

constexpr float kCell = 40.0f;
constexpr float kDragThreshold = 13.333333f;  // a third of a cell
constexpr float kSwapSeconds = 0.2f;
constexpr int kSwapEndTag = 0x5a1;  // the board's pending swap ends
constexpr int kNumberOfTypes = 6;

// The slot next to `index` in `direction` (row 0 is the top row).
STRUCT_TILE_INDEX neighbourOf(STRUCT_TILE_INDEX index, GameBoard1::MOVE_DIRECTION direction) {
    switch (direction) {
        case GameBoard1::MOVE_UP:
            return {index.col, index.row - 1};
        case GameBoard1::MOVE_DOWN:
            return {index.col, index.row + 1};
        case GameBoard1::MOVE_LEFT:
            return {index.col - 1, index.row};
        case GameBoard1::MOVE_RIGHT:
            return {index.col + 1, index.row};
    }
    return index;
}

}  // namespace

GameBoard1* GameBoard1::alloc() {
    auto* board = new GameBoard1();
    if (!board->init()) {
        delete board;
        return nullptr;
    }
    return board;
}

GameBoard1::~GameBoard1() {
    if (blocks) blocks->release();
}

bool GameBoard1::initWithGameParams(GAME_PARAMS params) {
    if (!GameBoardFactory::initWithGameParams(params)) return false;
    specialGemsAtStart = params.specialGemsAtStart;
    bigBombs = params.bigBombs;
    timeBonusGems = params.timeBonusGems;
    chainBoost = params.chainBoost;

    // The clipping rectangle follows anchor and size at the moment the position is set.
    setAnchorPoint(Point(0.5f, 0.5f));
    setContentSize(Size(320.0f, 320.0f));
    setPosition(Point(160.0f, 242.0f));

    tileBatch = SpriteBatchNode::create("tiles_default.png", 500);
    addChild(tileBatch, 1);
    shatterBatch = ParticleBatchNode::create("glassShatter.png", 500);
    addChild(shatterBatch, 3);
    explosionBatch = ParticleBatchNode::create("explosion2.png", 500);
    addChild(explosionBatch, 3);
    bombGlowBatch = ParticleBatchNode::create("effectBomb.png", 500);
    addChild(bombGlowBatch, 3);

    touchActive = false;
    chain = 1;
    blocks = Blocks::initWithColsAndRows(8, 8);
    return true;
}

void GameBoard1::update(float seconds) {
    if (currentState) currentState->execute(this, seconds);
}

void GameBoard1::changeState(GB1_State* state) {
    if (currentState) currentState->exit(this);
    currentState = state;
    if (currentState) currentState->enter(this);
}

// --- Touch and swaps ------------------------------------------------------------------------

void GameBoard1::touchBegan(Point point) {
    if (touchActive) return;
    touchStart = point;
    touchActive = true;
}

void GameBoard1::touchMoved(Point point) {
    if (!touchActive) return;
    const float dx = point.x - touchStart.x;
    const float dy = point.y - touchStart.y;
    if (std::fabs(dx) < kDragThreshold && std::fabs(dy) < kDragThreshold) return;
    MOVE_DIRECTION direction;
    if (std::fabs(dy) > std::fabs(dx))
        direction = dy > 0 ? MOVE_UP : MOVE_DOWN;
    else
        direction = dx > 0 ? MOVE_RIGHT : MOVE_LEFT;
    const STRUCT_TILE_INDEX index{static_cast<int>(touchStart.x / kCell),
                                  static_cast<int>(8.0f - touchStart.y / kCell)};
    tileBeginMoved(index, direction);
    touchActive = false;
}

void GameBoard1::touchEnd(Point) {
    touchActive = false;
}

void GameBoard1::tileBeginMoved(STRUCT_TILE_INDEX index, MOVE_DIRECTION direction) {
    // A start outside the grid (the very bottom or right edge) counts as an empty slot.
    const bool onBoard = index.col >= 0 && index.col < 8 && index.row >= 0 && index.row < 8;
    if (!onBoard || blocks->isNullAtXY(index.col, index.row)) {
        log("tileBeginMoved: currentTile == NULL, Returned");
        return;
    }
    TileClass* mover = blocks->getBlock(index);
    if (!mover->stable) {
        log("currentTile is moving or to be deleted");
        return;
    }
    const STRUCT_TILE_INDEX target = neighbourOf(index, direction);
    if (target.col < 0 || target.col > 7 || target.row < 0 || target.row > 7) {
        log("Invalid movement");
        return;
    }
    if (blocks->isNull(target)) {
        log("tileBeginMoved: targetTile == NULL, Returned");
        return;
    }
    TileClass* partner = blocks->getBlock(target);
    if (!partner->stable) {
        log("targetTile is moving or to be deleted");
        return;
    }

    const Point p1 = positionOfBlock(index);
    const Point p2 = positionOfBlock(target);
    blocks->swapBlocks(index, target);
    mover->stable = false;
    partner->stable = false;
    restStepDone = false;
    SwapTiles* swap = SwapTiles::alloc();
    swap->from = index;
    swap->to = target;
    mover->runAction(MoveTo::create(kSwapSeconds, p2));
    partner->runAction(MoveTo::create(kSwapSeconds, p1));
    runSwapEnd(swap, mover, partner, false);
    swap->release();  // the swap end holds it now
}

void GameBoard1::runSwapEnd(SwapTiles* swap, TileClass* mover, TileClass* partner, bool back) {
    // The end runs on the board, not on a gem: clearing a gem stops the gem's actions, and the
    // swap must end all the same. The callback owns the swap and both gems until it is gone.
    RefPtr<SwapTiles> heldSwap(swap);
    RefPtr<TileClass> heldMover(mover);
    RefPtr<TileClass> heldPartner(partner);
    auto end = CallFunc::create([this, heldSwap, heldMover, heldPartner, back] {
        if (back)
            tileSwapBackAnimationStop(heldSwap.get(), heldMover.get(), heldPartner.get());
        else
            tileSwapMoveAnimationStop(heldSwap.get(), heldMover.get(), heldPartner.get());
    });
    Action* action = runAction(Sequence::create(DelayTime::create(kSwapSeconds), end));
    action->setTag(kSwapEndTag);
}

void GameBoard1::cancelSwapEnds() {
    while (getActionByTag(kSwapEndTag)) stopActionByTag(kSwapEndTag);
}

void GameBoard1::markSwapTileStable(TileClass* tile, STRUCT_TILE_INDEX index) {
    // A gem cleared during the swap is leaving: it must never count as at rest again.
    if (blocks->isNotNull(index) && blocks->getBlock(index) == tile && !tile->deleting)
        tile->stable = true;
}

void GameBoard1::tileSwapMoveAnimationStop(SwapTiles* swap, TileClass* mover, TileClass* partner) {
    markSwapTileStable(partner, swap->from);
    markSwapTileStable(mover, swap->to);
    changeState(GB1_sCheckChain::shared());

    const bool inPlace = blocks->isNotNull(swap->from) && blocks->getBlock(swap->from) == partner &&
                         blocks->isNotNull(swap->to) && blocks->getBlock(swap->to) == mover;
    if (inPlace && mover->stable && partner->stable && mover->matchMark == 0 &&
        partner->matchMark == 0) {
        blocks->swapBlocks(swap->from, swap->to);
        mover->stable = false;
        partner->stable = false;
        restStepDone = false;
        partner->runAction(MoveTo::create(kSwapSeconds, positionOfBlock(swap->to)));
        mover->runAction(MoveTo::create(kSwapSeconds, positionOfBlock(swap->from)));
        runSwapEnd(swap, mover, partner, true);
    }
    // Otherwise the move stands; the swap is released with the callback that held it.
}

void GameBoard1::tileSwapBackAnimationStop(SwapTiles* swap, TileClass* mover, TileClass* partner) {
    markSwapTileStable(mover, swap->from);
    markSwapTileStable(partner, swap->to);
    changeState(GB1_sCheckChain::shared());
    if (boardIsStable()) comeToRest();
}

// --- Falling and rest -----------------------------------------------------------------------

void GameBoard1::dropTile(TileClass* tile, STRUCT_TILE_INDEX from, STRUCT_TILE_INDEX to,
                          float delay) {
    tile->stopAllActions();
    tile->setRotation(0.0f);
    tile->stable = false;
    restStepDone = false;
    const Point start = positionOfBlock(from);
    const Point end = positionOfBlock(to);
    tile->setPosition(start);
    const float distance = std::hypot(end.x - start.x, end.y - start.y);
    tile->runAction(Sequence::create(DelayTime::create(delay),
                                     EaseSineIn::create(MoveTo::create(distance * 0.003f, end)),
                                     CallFunc::create([this, tile] { dropTileDone(tile); })));
}

void GameBoard1::dropTileDone(TileClass* tile) {
    KoMusicBox::sharedEngine()->playEffect("tileDrop.mp3", 99);
    tile->stable = true;
    if (currentState == GB1_sDeleteAllTiles::shared()) return;
    const STRUCT_TILE_INDEX index = blocks->getBlockIndexByTile(tile);
    if (index.col >= 0 && (index.row == 7 || blocks->isNotNullAtXY(index.col, index.row + 1)))
        tile->smallBounceUp();
    settleIfAtRest();
}

bool GameBoard1::settleIfAtRest() {
    if (!boardIsStable()) return false;
    changeState(GB1_sCheckChain::shared());
    if (boardIsStable()) comeToRest();
    return true;
}

void GameBoard1::comeToRest() {
    chain = 1;
    restStepDone = true;
    if (getValidMove().col >= 0)
        changeState(GB1_sHint::shared());
    else if (delegate)
        delegate->noMove();
}

bool GameBoard1::boardIsStable() {
    for (int col = 0; col < 8; ++col)
        for (int row = 0; row < 8; ++row) {
            if (blocks->isNullAtXY(col, row)) return false;
            const TileClass* tile = blocks->getBlockAtXY(col, row);
            if (!tile->stable || tile->matchMark != 0) return false;
        }
    if (specialGemsAtStart) {
        specialGemsAtStart = false;
        turnRandomNormalGemsInto(2, TILE_EFFECT_BOMB);
        turnRandomNormalGemsInto(2, TILE_EFFECT_SUPER);
    }
    return true;
}

void GameBoard1::turnRandomNormalGemsInto(int count, TILE_EFFECT effect) {
    // Draws that hit a gem that is not normal are repeated; a full board without normal gems
    // left (a loaded one) stops early.
    for (int hits = 0; hits < count && hasNormalGem();) {
        const int col = KoMath::RandomIntStartAtendAt(0, 7);
        const int row = KoMath::RandomIntStartAtendAt(0, 7);
        TileClass* tile = blocks->getBlockAtXY(col, row);
        if (tile->effect != TILE_EFFECT_NORMAL) continue;
        tile->changeEffect(effect, 0.0f);
        ++hits;
    }
}

bool GameBoard1::hasNormalGem() const {
    for (int col = 0; col < 8; ++col)
        for (int row = 0; row < 8; ++row)
            if (blocks->getBlockAtXY(col, row)->effect == TILE_EFFECT_NORMAL) return true;
    return false;
}

void GameBoard1::startGame() {
    restStepDone = false;
    changeState(GB1_sDropTile::shared());
}

void GameBoard1::endGame() {
    restStepDone = false;
    changeState(GB1_sDeleteAllTiles::shared());
}

void GameBoard1::dropTiles() {
    if (currentState == GB1_sDeleteAllTiles::shared()) return;
    changeState(GB1_sDropTile::shared());
}

void GameBoard1::removeTileFromGameBoard(TileClass* tile) {
    blocks->removeTile(tile);
    dropTiles();
}

// --- Grid queries ---------------------------------------------------------------------------

Point GameBoard1::positionOfBlock(STRUCT_TILE_INDEX index) const {
    return Point(kCell * index.col + 20.0f, 300.0f - kCell * index.row);
}

int GameBoard1::getTileTypeAtXY(int col, int row) const {
    if (col < 0 || col > 7 || row < 0 || row > 7 || blocks->isNullAtXY(col, row))
        return kNumberOfTypes;
    return blocks->getBlockAtXY(col, row)->type;
}

STRUCT_TILE_INDEX GameBoard1::getValidMove() const {
    MatchGrid grid;
    for (int col = 0; col < 8; ++col)
        for (int row = 0; row < 8; ++row) grid.setType(col, row, getTileTypeAtXY(col, row));
    STRUCT_TILE_INDEX move{-1, -1};
    grid.findValidMove(move.col, move.row);
    return move;
}

// --- Score forwarding -----------------------------------------------------------------------

void GameBoard1::addTileScore(Point point, int type, float delay, bool timeBonus) {
    if (delegate) delegate->addTileScore(point, type, chain, delay, timeBonus);
}

void GameBoard1::addGroupScore(Point point, int type, float delay, int count) {
    if (delegate) delegate->addGroupScore(point, type, chain, delay, count);
    chain += 1;
    if (chain == 2 && chainBoost) chain = 3;
}

void GameBoard1::addMoveScore(Point point, float delay, int gems, int bombs, int supers) {
    if (delegate) delegate->addMoveScore(point, chain, delay, gems, bombs, supers);
}

// --- Hints and idle effects -----------------------------------------------------------------

void GameBoard1::showHintAt(STRUCT_TILE_INDEX index) {
    if (index.col < 0 || index.col > 7 || index.row < 0 || index.row > 7) return;
    if (blocks->isNull(index) || !HintSetting::isHintOn()) return;
    Sprite* hint = Sprite::createWithSpriteFrameName("gp_hint.png");
    hint->setPosition(positionOfBlock(index));
    hint->setScale(0.0f);
    tileBatch->addChild(hint, 4);
    auto* pulse = Sequence::create(ScaleTo::create(0.0f, 0.2f), FadeIn::create(0.0f),
                                   Spawn::create(ScaleTo::create(1.0f, 0.7f), FadeOut::create(1.0f),
                                                 RotateBy::create(1.0f, 170.0f)),
                                   DelayTime::create(0.2f));
    hint->runAction(
        Sequence::create(Repeat::create(pulse, 3), RemoveFromParentAndCleanUp::action()));
}

void GameBoard1::shineTiles() {
    auto shine = [this](int col, int row, float delay) {
        if (blocks->isNotNullAtXY(col, row))
            blocks->getBlockAtXY(col, row)->changeVisualEffect(TILE_VISUAL_SHINE, delay);
    };
    float delay = 0.0f;
    switch (KoMath::RandomIntStartAtendAt(0, 3)) {
        case 0:  // diagonals from the top-left corner
            for (int i = 1; i <= 15; ++i, delay += 0.1f)
                for (int col = 0; col < 8; ++col)
                    if (i - 1 - col >= 0 && i - 1 - col < 8) shine(col, i - 1 - col, delay);
            break;
        case 1:  // diagonals from the bottom-right corner
            for (int i = 16; i >= 2; --i, delay += 0.1f)
                for (int col = 0; col < 8; ++col)
                    if (i - 2 - col >= 0 && i - 2 - col < 8) shine(col, i - 2 - col, delay);
            break;
        case 2:  // columns, left to right
            for (int col = 0; col < 8; ++col, delay += 0.12f)
                for (int row = 0; row < 8; ++row) shine(col, row, delay);
            break;
        default:  // rows, bottom to top
            for (int row = 7; row >= 0; --row, delay += 0.12f)
                for (int col = 0; col < 8; ++col) shine(col, row, delay);
            break;
    }
}

// --- Effects --------------------------------------------------------------------------------

void GameBoard1::effectGemBomb(STRUCT_TILE_INDEX index, float) {
    KoMusicBox::sharedEngine()->playEffect("tileBomb1.mp3");
    ParticleSystem* explosion = ParticleSystem::create("explosion2.plist");
    explosion->setAutoRemoveOnFinish(true);
    explosion->setPosition(positionOfBlock(index));
    explosionBatch->addChild(explosion, 3);
    if (delegate) delegate->shakeScreenWithStrength(8);
}

void GameBoard1::effectGemSuper(STRUCT_TILE_INDEX index, float delay) {
    KoMusicBox::sharedEngine()->playEffect("tileBomb2.mp3");
    const Point at = positionOfBlock(index);
    for (int beam = 0; beam < 2; ++beam) {
        Sprite* sprite = Sprite::create("gp_effectSuper.png");
        sprite->setPosition(at);
        sprite->setRotation(beam == 0 ? 0.0f : 90.0f);
        sprite->setScaleX(0.0f);
        sprite->setScaleY(0.5f);
        addChild(sprite, 3);
        // The horizontal beam spreads along the row, the vertical one along the column.
        const Point middle = beam == 0 ? Point(160.0f, at.y) : Point(at.x, 160.0f);
        sprite->runAction(Sequence::create(
            DelayTime::create(delay),
            Spawn::create(ScaleTo::create(0.3f, 0.5f, 0.5f), MoveTo::create(0.3f, middle)),
            Spawn::create(ScaleTo::create(0.7f, 0.5f, 0.0f), FadeOut::create(0.7f)),
            RemoveFromParentAndCleanUp::action()));
    }
    Sprite* energy = Sprite::create("gp_bombEnegry.png");
    energy->setPosition(at);
    energy->setScale(0.5f);
    addChild(energy, 3);
    energy->runAction(Sequence::create(ScaleTo::create(0.7f, 1.6f), FadeOut::create(0.3f),
                                       RemoveFromParentAndCleanUp::action()));
    if (delegate) delegate->shakeScreenWithStrength(10);
}

void GameBoard1::showFormBombEffectOnNode(Node* node) {
    Sprite* flash = Sprite::create("gp_bombForm.png");
    flash->setPosition(node->position());
    flash->setScale(1.4f);
    addChild(flash, 3);
    flash->runAction(
        Sequence::create(ScaleTo::create(0.3f, 0.0f), RemoveFromParentAndCleanUp::action()));
}

void GameBoard1::showFormSuperEffectOnNode(Node* node) {
    showFormBombEffectOnNode(node);
}

void GameBoard1::effectGemDeleteForType(int type, Point point) {
    ParticleSystem* shatter = ParticleSystem::create("glassShatter.plist");
    shatter->setAutoRemoveOnFinish(true);
    shatter->setPosition(point);
    const Color3B c = TileClass::colorOfType(type);
    shatter->setStartColor(Color4F{c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1.0f});
    shatter->setEndColor(Color4F{c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 128.0f / 255.0f});
    shatterBatch->addChild(shatter, 3);
}

Node* GameBoard1::applyGemBombParticleOnNode(Node* node) {
    ParticleSystem* glow = ParticleSystem::create("effectBomb.plist");
    glow->setPosition(node->position());
    bombGlowBatch->addChild(glow, 3);
    glow->runAction(KoFollowNode::actionWithTarget(node));
    return glow;
}

// --- Save string and life cycle ---------------------------------------------------------------

std::string GameBoard1::serializeToString() {
    return saveStringOfBlocks(*blocks);
}

void GameBoard1::loadBoardFromString(const std::string& text) {
    loadBlocksFromSaveString(text, *blocks, *tileBatch);
}

int GameBoard1::numberOfGemTypes() const {
    return kNumberOfTypes;
}

void GameBoard1::onExit() {
    unscheduleAllSelectors();
    GameBoardFactory::onExit();
}
