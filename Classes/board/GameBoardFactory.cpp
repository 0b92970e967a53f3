/*
 * Runs the part of a gem board that does not depend on how the player moves gems. One state object
 * at a time gets the frames; each fall ends in dropTileDone, and the landing that finds the whole
 * grid stable goes on through the check state to the hint state or a noMove report. A gem leaving
 * the grid leads back to the drop state, until endGame switches to deleteAll, after which landings
 * and gaps start nothing more. The gems' stable flags and match marks, the chain counter and
 * restStepDone link these steps. buildBoard has to come first, as it sets the grid, the batches
 * and the states.
 */
#include "board/GameBoardFactory.h"

#include <cmath>

#include "board/BoardSaveString.h"
#include "board/HintSetting.h"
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

using namespace engine;

bool GameBoardFactory::init() {
    return ClippedNode::init();
}

void GameBoardFactory::logNotImplemented(const char* operation) {
    log("GameBoardFactory::%s", operation);
    log("ERROR: to be implemented by subclasses");
}

bool GameBoardFactory::initWithGameParams(GAME_PARAMS) {
    logNotImplemented("initWithGameParams");
    return true;
}

void GameBoardFactory::touchBegan(Point) {
    logNotImplemented("touchBegan");
}

void GameBoardFactory::touchEnd(Point) {
    logNotImplemented("touchEnd");
}

// Ending the touch where it began gives a kind's touchEnd a travel of zero.
void GameBoardFactory::forgetTouch() {
    touchEnd(touchStart);
}

void GameBoardFactory::touchMoved(Point) {
    logNotImplemented("touchMoved");
}

void GameBoardFactory::buildBoard(GAME_PARAMS params, const BoardStateSet& kindStates) {
    specialGemsAtStart = params.specialGemsAtStart;
    bigBombs = params.bigBombs;
    timeBonusGems = params.timeBonusGems;
    chainBoost = params.chainBoost;

    // The clipping rectangle follows anchor and size at the moment the position is set.
    setAnchorPoint(Point(0.5f, 0.5f));
    // The content spans 320 / kCell = 8 slots each way. With the anchor in the middle, the
    // position below puts the left edge at x = 0 and the bottom edge at y = 242 - 160 = 82.
    setContentSize(Size(320.0f, 320.0f));
    setPosition(Point(160.0f, 242.0f));

    // The batches are children of the board, so plain pointers to them are enough while they stay
    // attached. Particles at z 3 are drawn above the gems at z 1.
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
    // From here on blocks is set, which is how boardText and loadBoardFromString tell a built
    // board from one that is not.
    blocks = RefPtr<Blocks>::adopt(Blocks::initWithColsAndRows(Blocks::kMaxCols, Blocks::kMaxRows));
    states = kindStates;
}

// --- The state machine ----------------------------------------------------------------------

void GameBoardFactory::update(float seconds) {
    if (currentState) currentState->execute(this, seconds);
}

// The order is exit, assign, enter, so whatever enter calls already sees the new state in
// currentState. Passing the current state again runs its exit and enter once more; dropTiles does
// this when a gap opens while the drop state is still current.
void GameBoardFactory::changeState(BoardState* state) {
    if (currentState) currentState->exit(this);
    currentState = state;
    if (currentState) currentState->enter(this);
}

void GameBoardFactory::startGame() {
    // Cleared before the state change, so the new state's enter already finds the rest step
    // pending.
    restStepDone = false;
    changeState(states.drop);
}

void GameBoardFactory::endGame() {
    restStepDone = false;
    changeState(states.deleteAll);
}

void GameBoardFactory::dropTiles() {
    // Gems leaving the grid while the board is being emptied also come through here. Without this
    // return the first of them would end deleteAll and bring back the drop state.
    if (currentState == states.deleteAll) return;
    changeState(states.drop);
}

void GameBoardFactory::removeTileFromGameBoard(TileClass* tile) {
    // The slot is emptied first, so the drop state is entered with the gap already in the grid.
    blocks->removeTile(tile);
    dropTiles();
}

// A mark other than MARK_NONE keeps boardIsStable false, so a search that starts by setting
// MARK_UNVISITED everywhere has to replace those marks before the board can rest.
void GameBoardFactory::setEveryMatchMark(int mark) {
    for (int col = 0; col < cols; ++col)
        for (int row = 0; row < rows; ++row)
            if (blocks->isNotNullAtXY(col, row)) blocks->getBlockAtXY(col, row)->matchMark = mark;
}

// --- Falling and rest -----------------------------------------------------------------------

void GameBoardFactory::dropTile(TileClass* tile, STRUCT_TILE_INDEX from, STRUCT_TILE_INDEX to,
                                float delay) {
    // Ends a fall that is still running, whose callback would otherwise report a landing of its
    // own.
    tile->stopAllActions();
    tile->setRotation(0.0f);
    // Keeps boardIsStable false until landTile sets the flag again.
    tile->stable = false;
    restStepDone = false;
    const Point start = positionOfBlock(from);
    const Point end = positionOfBlock(to);
    tile->setPosition(start);
    // The time grows with the distance at 0.003 s per point: one slot of 40 points takes 0.12 s,
    // eight slots or 320 points take 0.96 s.
    const float distance = std::hypot(end.x - start.x, end.y - start.y);
    // The callback holds plain pointers. It runs as an action of the tile itself, so stopping the
    // tile's actions drops the callback too.
    tile->runAction(Sequence::create(DelayTime::create(delay),
                                     EaseSineIn::create(MoveTo::create(distance * 0.003f, end)),
                                     CallFunc::create([this, tile] { dropTileDone(tile); })));
}

bool GameBoardFactory::landTile(TileClass* tile) {
    KoMusicBox::sharedEngine()->playEffect("tileDrop.mp3", 99);
    // Set before the hop, because smallBounceUp ignores a gem that is not stable.
    tile->stable = true;
    if (currentState == states.deleteAll) return false;
    const STRUCT_TILE_INDEX index = blocks->getBlockIndexByTile(tile);
    // A negative col means the gem has no slot, so it gets no hop. Otherwise it hops only on the
    // bottom row or with a gem directly below it, not above a gap it is about to fall into.
    if (index.col >= 0 &&
        (index.row == rows - 1 || blocks->isNotNullAtXY(index.col, index.row + 1)))
        tile->smallBounceUp();
    return true;
}

void GameBoardFactory::dropTileDone(TileClass* tile) {
    if (landTile(tile)) settleIfAtRest();
}

bool GameBoardFactory::settleIfAtRest() {
    if (!boardIsStable()) return false;
    // A kind without a check step leaves states.check null and goes straight to rest.
    if (states.check) {
        // The second boardIsStable sees what entering the check state did. A gem that is now
        // marked or moving makes it false, and a later landing brings control back here.
        changeState(states.check);
        if (!boardIsStable()) return true;  // the check found something to clear
    }
    comeToRest();
    return true;
}

void GameBoardFactory::comeToRest() {
    restartChainAtRest();
    // Set before the hint state or the delegate takes over, so that a fall started by either can
    // clear it again through dropTile.
    restStepDone = true;
    if (getValidMove().col >= 0)
        changeState(states.hint);
    else if (delegate)
        delegate->noMove();
}

bool GameBoardFactory::boardIsStable() {
    for (int col = 0; col < cols; ++col)
        for (int row = 0; row < rows; ++row) {
            // An empty slot counts as unrest, since a gem still has to fill it.
            if (blocks->isNullAtXY(col, row)) return false;
            const TileClass* tile = blocks->getBlockAtXY(col, row);
            if (!tile->stable || tile->matchMark != MARK_NONE) return false;
        }
    // Reached only with a full, resting grid, which the random draws need because they read slots
    // without a null check. This makes the query change gems the first time it succeeds.
    placeStartSpecials();
    return true;
}

void GameBoardFactory::placeStartSpecials() {
    if (!specialGemsAtStart) return;
    // Cleared before any gem changes, so repeated calls of boardIsStable convert gems only once.
    specialGemsAtStart = false;
    // Bombs come first; the super gems are then drawn from the gems still normal, so no bomb is
    // overwritten.
    turnRandomNormalGemsInto(2, TILE_EFFECT_BOMB);
    turnRandomNormalGemsInto(2, TILE_EFFECT_SUPER);
}

void GameBoardFactory::turnRandomNormalGemsInto(int count, TILE_EFFECT effect) {
    // Draws that hit a gem that is not normal are repeated; a full board without normal gems
    // left (a loaded one) stops early.
    for (int hits = 0; hits < count && hasNormalGem();) {
        const int col = KoMath::RandomIntStartAtendAt(0, cols - 1);
        const int row = KoMath::RandomIntStartAtendAt(0, rows - 1);
        TileClass* tile = blocks->getBlockAtXY(col, row);
        // A rejected draw leaves hits as it is. With one normal gem left and a count of 2, that
        // gem is converted, hasNormalGem turns false and the loop ends at one hit.
        if (tile->effect != TILE_EFFECT_NORMAL) continue;
        tile->changeEffect(effect, 0.0f);
        ++hits;
    }
}

// Reads each slot without a null check, so the grid must be full.
bool GameBoardFactory::hasNormalGem() const {
    for (int col = 0; col < cols; ++col)
        for (int row = 0; row < rows; ++row)
            if (blocks->getBlockAtXY(col, row)->effect == TILE_EFFECT_NORMAL) return true;
    return false;
}

// --- Grid geometry --------------------------------------------------------------------------

Point GameBoardFactory::positionOfBlock(STRUCT_TILE_INDEX index) {
    // Rows count downward while y grows upward: slot (0, 0) is centred at (20, 300) and slot (7,
    // 7) at (300, 20). Row -1 gives y = 340, a starting point just above the board.
    return Point(kCell * index.col + 20.0f, 300.0f - kCell * index.row);
}

STRUCT_TILE_INDEX GameBoardFactory::indexOfPoint(Point point) {
    // Compared as floats first: a point far off the board has no integer cell.
    const float col = point.x / kCell;
    // A point at y = 310 gives 8 - 7.75 = 0.25, which is row 0.
    const float row = rows - point.y / kCell;
    // The lower bound is -1 because the cast truncates toward zero: x = -20 gives -0.5 and still
    // counts as column 0, so the left and top edges have a margin of almost one slot. The negated
    // test also sends NaN to (-1, -1).
    if (!(col > -1.0f && col < cols && row > -1.0f && row < rows)) return {-1, -1};
    return {static_cast<int>(col), static_cast<int>(row)};
}

bool GameBoardFactory::isOnGrid(int col, int row) {
    return col >= 0 && col < cols && row >= 0 && row < rows;
}

int GameBoardFactory::getTileTypeAtXY(int col, int row) const {
    // Gem types run from 0 to numberOfGemTypes() - 1, so this answer differs from the type of a
    // real gem and a comparison with a neighbour needs no bounds check. Two empty slots do compare
    // equal.
    if (!isOnGrid(col, row) || blocks->isNullAtXY(col, row)) return numberOfGemTypes();
    return blocks->getBlockAtXY(col, row)->type;
}

// --- Score forwarding -----------------------------------------------------------------------

void GameBoardFactory::addTileScore(Point point, int type, float delay, bool timeBonus) {
    if (delegate) delegate->addTileScore(point, type, chain, delay, timeBonus);
}

void GameBoardFactory::addGroupScore(Point point, int type, float delay, int count) {
    // The group is reported with the chain as it stood; reports that follow carry the raised
    // value. Starting at 1, successive groups get 1, 2, 3, or 1, 3, 4 with chainBoost.
    if (delegate) delegate->addGroupScore(point, type, chain, delay, count);
    unschedule(&GameBoardFactory::resetChainCount);
    chain += 1;
    if (chain == 2 && chainBoost) chain = 3;
}

void GameBoardFactory::addMoveScore(Point point, float delay, int gems, int bombs, int supers) {
    if (delegate) delegate->addMoveScore(point, chain, delay, gems, bombs, supers);
}

void GameBoardFactory::resetChainCount(float) {
    unschedule(&GameBoardFactory::resetChainCount);
    chain = 1;
}

// --- Hints and idle effects -----------------------------------------------------------------

void GameBoardFactory::showHintAt(STRUCT_TILE_INDEX index) {
    if (!isOnGrid(index.col, index.row)) return;
    if (blocks->isNull(index) || !HintSetting::isHintOn()) return;
    // One sign per board, built the first time and shown again: a resting board hints every
    // few seconds. Each showing starts it as a new sign would start.
    if (!hintSign) {
        // The two RefPtr members keep the sign and its action alive after the last step takes the
        // sign off the board.
        hintSign = Sprite::createWithSpriteFrameName("gp_hint.png");
        // One pulse lasts 1.2 s, pause included, so the three take 3.6 s and are over before the
        // hint state's next 8 s have passed.
        auto* pulse =
            Sequence::create(ScaleTo::create(0.0f, 0.2f), FadeIn::create(0.0f),
                             Spawn::create(ScaleTo::create(1.0f, 0.7f), FadeOut::create(1.0f),
                                           RotateBy::create(1.0f, 170.0f)),
                             DelayTime::create(0.2f));
        hintPulse =
            Sequence::create(Repeat::create(pulse, 3), RemoveFromParentAndCleanUp::action());
    }
    // A hint that comes while the last one still shows has to detach the sign first, since a node
    // with a parent cannot be added again.
    hintSign->removeFromParent(true);
    hintSign->setPosition(positionOfBlock(index));
    hintSign->setScale(0.0f);
    hintSign->setRotation(0.0f);
    hintSign->setOpacity(255);
    tileBatch->addChild(hintSign.get(), 4);
    hintSign->runAction(hintPulse.get());
}

void GameBoardFactory::shineTiles() {
    // Ignores cells off the grid and empty slots, so the loops below may run past the edges.
    auto shine = [this](int col, int row, float delay) {
        if (isOnGrid(col, row) && blocks->isNotNullAtXY(col, row))
            blocks->getBlockAtXY(col, row)->changeVisualEffect(TILE_VISUAL_SHINE, delay);
    };
    // Cells on one diagonal share d = col + row, from 0 to 14 on an 8 by 8 grid. For d = 3, column
    // 0 gives row 3 and column 3 gives row 0, while column 4 gives row -1, which shine skips.
    const int diagonals = cols + rows - 1;
    float delay = 0.0f;
    switch (KoMath::RandomIntStartAtendAt(0, 3)) {
        case 0:  // diagonals from the top-left corner
            for (int d = 0; d < diagonals; ++d, delay += 0.1f)
                for (int col = 0; col < cols; ++col) shine(col, d - col, delay);
            break;
        case 1:  // diagonals from the bottom-right corner
            for (int d = diagonals - 1; d >= 0; --d, delay += 0.1f)
                for (int col = 0; col < cols; ++col) shine(col, d - col, delay);
            break;
        case 2:  // columns, left to right
            for (int col = 0; col < cols; ++col, delay += 0.12f)
                for (int row = 0; row < rows; ++row) shine(col, row, delay);
            break;
        default:  // rows, bottom to top
            for (int row = rows - 1; row >= 0; --row, delay += 0.12f)
                for (int col = 0; col < cols; ++col) shine(col, row, delay);
            break;
    }
}

// --- Effects --------------------------------------------------------------------------------

void GameBoardFactory::effectGemBomb(STRUCT_TILE_INDEX index, float) {
    KoMusicBox::sharedEngine()->playEffect("tileBomb1.mp3");
    ParticleSystem* explosion = ParticleSystem::create("explosion2.plist");
    // The system takes itself out of the batch when it has finished, so no pointer is kept.
    explosion->setAutoRemoveOnFinish(true);
    explosion->setPosition(positionOfBlock(index));
    explosionBatch->addChild(explosion, 3);
    if (delegate) delegate->shakeScreenWithStrength(8);
}

void GameBoardFactory::effectGemSuper(STRUCT_TILE_INDEX index, float delay) {
    KoMusicBox::sharedEngine()->playEffect("tileBomb2.mp3");
    const Point at = positionOfBlock(index);
    for (int beam = 0; beam < 2; ++beam) {
        Sprite* sprite = Sprite::create("gp_effectSuper.png");
        sprite->setPosition(at);
        // The second beam is the same picture turned by 90 degrees, so scaling x stretches either
        // beam along its own length.
        sprite->setRotation(beam == 0 ? 0.0f : 90.0f);
        // A width of zero hides the beam until the delay is over. It then grows for 0.3 s while
        // sliding to the middle of its row or column, and thins out over 0.7 s.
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
    // The removal is appended here, so a kind that overrides superEnergyAction supplies only the
    // look of the burst.
    energy->runAction(Sequence::create(superEnergyAction(), RemoveFromParentAndCleanUp::action()));
    if (delegate) delegate->shakeScreenWithStrength(10);
}

FiniteTimeAction* GameBoardFactory::superEnergyAction() const {
    return Sequence::create(ScaleTo::create(0.7f, 1.6f), FadeOut::create(0.3f));
}

void GameBoardFactory::showFormBombEffectOnNode(Node* node) {
    Sprite* flash = Sprite::create("gp_bombForm.png");
    // The node's position serves as a board point. That holds for gems because tileBatch stays at
    // the board's origin.
    flash->setPosition(node->position());
    flash->setScale(1.4f);
    addChild(flash, 3);
    flash->runAction(
        Sequence::create(ScaleTo::create(0.3f, 0.0f), RemoveFromParentAndCleanUp::action()));
}

void GameBoardFactory::showFormSuperEffectOnNode(Node* node) {
    showFormBombEffectOnNode(node);
}

void GameBoardFactory::effectGemDeleteForType(int type, Point point) {
    ParticleSystem* shatter = ParticleSystem::create("glassShatter.plist");
    shatter->setAutoRemoveOnFinish(true);
    shatter->setPosition(point);
    const Color3B c = TileClass::colorOfType(type);
    // Color4F takes parts from 0 to 1, so a byte of 230 becomes about 0.90. The shards keep their
    // colour and fade to about half opacity.
    shatter->setStartColor(Color4F{c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1.0f});
    shatter->setEndColor(Color4F{c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 128.0f / 255.0f});
    shatterBatch->addChild(shatter, 3);
}

Node* GameBoardFactory::applyGemBombParticleOnNode(Node* node) {
    ParticleSystem* glow = ParticleSystem::create("effectBomb.plist");
    glow->setPosition(node->position());
    // The glow sits in its own batch and not under the gem, so it does not leave with the gem.
    // TileClass keeps the returned pointer and removes the glow itself.
    bombGlowBatch->addChild(glow, 3);
    glow->runAction(KoFollowNode::actionWithTarget(node));
    return glow;
}

// --- Save string and life cycle ---------------------------------------------------------------

std::string GameBoardFactory::serializeToString() {
    std::string text = boardText();
    if (!text.empty()) log("Serialized:%s", text.c_str());
    return text;
}

std::string GameBoardFactory::boardText() const {
    std::string text;
    if (!blocks) return text;
    bool anyGem = false;
    for (int row = 0; row < rows; ++row) {
        for (int col = 0; col < cols; ++col) {
            BoardSaveString::Cell cell;
            // A gem being cleared is already scored and only waiting to leave.
            if (blocks->isNotNullAtXY(col, row)) {
                const TileClass* tile = blocks->getBlockAtXY(col, row);
                if (!tile->deleting)
                    cell = {false, tile->type, tile->effect, tile->locked, tile->timeBonus};
            }
            anyGem |= !cell.empty;
            // Empty cells are written too, because loading finds a slot only by the cell's place
            // in the text.
            BoardSaveString::appendCell(text, cell);
        }
    }
    return anyGem ? text : std::string();
}

void GameBoardFactory::loadBoardFromString(const std::string& text) {
    if (!blocks) return;
    const BoardSaveString::Cells cells = BoardSaveString::read(text, numberOfGemTypes());
    for (int i = 0; i < BoardSaveString::kCells; ++i) {
        const BoardSaveString::Cell& cell = cells[i];
        if (cell.empty) continue;
        // With eight columns, cell 10 goes to column 2 of row 1.
        const STRUCT_TILE_INDEX index{i % Blocks::kMaxCols, i / Blocks::kMaxCols};
        TileClass* tile = TileClass::initWithType(cell.type, kCell);
        tile->setPosition(positionOfBlock(index));
        blocks->setBlockTile(tile, index);
        // Must come before changeEffect, which reaches the board through the batch to create a
        // bomb's glow.
        tileBatch->addChild(tile);
        // No fall will land this gem, so it is marked as resting here.
        tile->stable = true;
        tile->changeEffect(static_cast<TILE_EFFECT>(cell.effect), 0.0f);
        tile->locked = cell.locked;
        tile->setTimeBonus(cell.timeBonus);
    }
}

void GameBoardFactory::onExit() {
    unscheduleAllSelectors();
    ClippedNode::onExit();
}
