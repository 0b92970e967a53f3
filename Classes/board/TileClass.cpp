/*
 * Builds a gem as a small tree of sprites and plays its looks, bounces and removal. Falls move the
 * gem itself, while bounces and wobbles move the inner container, so the gem's own position stays
 * that of its slot. The stable flag is shared with the board: a movement the board must wait for
 * clears it. Removal after a match is a timed chain that plays the burst, gives up the slot and at
 * last takes the node away. Calls to the board go through the parent nodes and are skipped when
 * the gem has none.
 */
#include "board/TileClass.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "board/GameBoardFactory.h"
#include "common/KoMath.h"
#include "engine/actions/Actions.h"

using namespace engine;

namespace {

constexpr Color3B kTypeColors[] = {
    {230, 230, 230}, {230, 213, 46}, {78, 230, 46},  {230, 64, 46}, {135, 46, 230}, {46, 230, 204},
    {46, 87, 230},   {46, 184, 230}, {230, 46, 157}, {230, 88, 46}, {230, 99, 46},
};

Sprite* frameSprite(const char* format, int number) {
    char name[64];
    std::snprintf(name, sizeof name, format, number);
    return Sprite::createWithSpriteFrameName(name);
}

}  // namespace

TileClass* TileClass::initWithType(int type, float size) {
    auto* tile = engine::create<TileClass>();
    tile->setSpriteFrame("transparent1Pixel.png");
    tile->build(type, size);
    return tile;
}

TileClass* TileClass::initWithRandomMaxType(int maxType, float size) {
    return initWithType(KoMath::RandomIntStartAtendAt(0, maxType - 1), size);
}

Color3B TileClass::colorOfType(int type) {
    if (type < 0 || type >= static_cast<int>(std::size(kTypeColors))) return {255, 255, 255};
    return kTypeColors[type];
}

void TileClass::build(int gemType, float size) {
    type = gemType;
    tileSize = size;
    halfSize = size * 0.5f;
    const Point middle(halfSize, halfSize);
    setContentSize(Size(size, size));
    setAnchorPoint(Point(0.5f, 0.5f));

    container = Sprite::createWithSpriteFrameName("transparent1Pixel.png");
    container->setContentSize(Size(size, size));
    container->setAnchorPoint(Point(0.5f, 0.5f));
    container->setPosition(middle);
    addChild(container, 1);

    // Types count from 0 and pictures from 1, so type 0 shows gp_gem01.png.
    gemSprite = frameSprite("gp_gem%02d.png", type + 1);
    const float pictureWidth = gemSprite->contentSize().width;
    // Fits the picture to the slot: a width of 80 in a slot of 40 gives 0.5. A width of zero would
    // divide by zero, so the scale stays 1.
    gemScale = pictureWidth > 0.0f ? tileSize / pictureWidth : 1.0f;
    gemSprite->setScale(gemScale);
    gemSprite->setAnchorPoint(Point(0.5f, 0.5f));
    gemSprite->setPosition(middle);
    container->addChild(gemSprite, 3);

    highlightSprite = frameSprite("gp_highlightGem%02d.png", type + 1);
    // A type without a highlight picture is allowed; changeVisualEffect tests the pointer before
    // it shines.
    if (highlightSprite->spriteFrame()) {
        highlightSprite->setScale(gemScale);
        highlightSprite->setOpacity(0);
        highlightSprite->setAnchorPoint(Point(0.5f, 0.5f));
        highlightSprite->setPosition(middle);
        container->addChild(highlightSprite, 4);
    } else {
        highlightSprite = nullptr;  // never added: the pool frees it
    }
}

// The board is two steps up, as the parent of the tile batch. The answer is null before the gem is
// added and after it has left.
GameBoardFactory* TileClass::board() const {
    Node* batch = parent();
    return batch ? dynamic_cast<GameBoardFactory*>(batch->parent()) : nullptr;
}

void TileClass::changeEffect(TILE_EFFECT newEffect, float) {
    // Keeps a glow or rings that already run from starting over.
    if (newEffect == effect) return;
    // The old decoration goes first, so a gem never carries both a glow and rings.
    removeBombParticle();
    removeSuperSprites();
    if (newEffect == TILE_EFFECT_BOMB) {
        if (GameBoardFactory* holder = board())
            bombParticle = holder->applyGemBombParticleOnNode(this);
    } else if (newEffect == TILE_EFFECT_SUPER) {
        const struct {
            uint8_t opacity;
            float seconds, degrees;
        } rings[2] = {{80, 1.4f, 90.0f}, {140, 0.9f, -90.0f}};
        // The rings turn against each other, at about 64 and 100 degrees per second. They hang on
        // the gem and not on the container, so hiding the container does not hide them.
        for (int i = 0; i < 2; ++i) {
            Sprite* ring = Sprite::createWithSpriteFrameName("gp_gemSuper.png");
            ring->setScale(gemScale);
            ring->setColor(colorOfType(type));
            ring->setAnchorPoint(Point(0.46f, 0.41f));
            ring->setPosition(Point(halfSize, halfSize));
            ring->setOpacity(rings[i].opacity);
            addChild(ring, 6);
            ring->runAction(
                RepeatForever::create(RotateBy::create(rings[i].seconds, rings[i].degrees)));
            superSprites[i] = ring;
        }
    }
    effect = newEffect;
}

void TileClass::changeVisualEffect(TILE_VISUAL_EFFECT visual, float delay) {
    // An unstable gem may be in a big bounce, whose callback runs on the container. Stopping that
    // action would leave the gem unstable for good.
    if (!stable) return;
    container->stopAllActions();
    container->setOpacity(255);
    container->setPosition(Point(halfSize, halfSize));
    container->setRotation(0.0f);
    if (highlightSprite) {
        highlightSprite->stopAllActions();
        highlightSprite->setOpacity(0);
    }
    // The turns of -8, 16 and -8 degrees add up to zero, so the repeated wobble does not drift.
    if (visual == TILE_VISUAL_WOBBLE) {
        container->runAction(RepeatForever::create(
            Sequence::create(RotateBy::create(0.15f, -8.0f), RotateBy::create(0.3f, 16.0f),
                             RotateBy::create(0.15f, -8.0f))));
    } else if (visual == TILE_VISUAL_SHINE && highlightSprite) {
        // Built with the first wave and run again by every later one: a resting board shines
        // every few seconds.
        if (!shine) {
            shineDelay = DelayTime::create(delay);
            shine = Sequence::create(shineDelay.get(), FadeIn::create(0.2f),
                                     DelayTime::create(0.1f), FadeOut::create(0.2f));
        }
        // The kept sequence contains this same delay action, so a new duration gives each wave its
        // own offset. The earlier run was stopped above, so it is not changed while running.
        shineDelay->setDuration(std::max(0.0f, delay));
        highlightSprite->runAction(shine.get());
    }
}

void TileClass::setTimeBonus(bool on) {
    if (on == timeBonus) return;
    if (on) {
        timeBonusSprite = Sprite::createWithSpriteFrameName("gp_timeBonus.png");
        timeBonusSprite->setScale(0.6f);
        timeBonusSprite->setAnchorPoint(Point(0.5f, 0.5f));
        // For a slot of 40 this is (30, 10), the lower right quarter. As a child of the container
        // the sign bounces and disappears with it.
        timeBonusSprite->setPosition(Point(1.5f * halfSize, 0.5f * halfSize));
        container->addChild(timeBonusSprite, 5);
        timeBonusSprite->runAction(RepeatForever::create(RotateBy::create(1.0f, -90.0f)));
    } else if (timeBonusSprite) {
        timeBonusSprite->removeFromParent(true);
        timeBonusSprite = nullptr;
    }
    timeBonus = on;
}

void TileClass::smallBounceUp() {
    // The gem stays stable during this hop of 2 points in a slot of 40, so the board does not wait
    // for it.
    if (!stable || effect != TILE_EFFECT_NORMAL) return;
    const Point middle(halfSize, halfSize);
    container->stopAllActions();
    container->setPosition(middle);
    container->runAction(Sequence::create(MoveBy::create(0.05f, Point(0.0f, 0.05f * tileSize)),
                                          MoveTo::create(0.05f, middle)));
}

void TileClass::bigBounceUpDelay(float delay) {
    // A gem already marked for clearing or for a special must not start a bounce.
    if (!stable || (matchMark != MARK_NONE && matchMark != MARK_UNVISITED)) return;
    stable = false;
    container->stopAllActions();
    container->setPosition(Point(halfSize, halfSize));
    const Point lift(0.0f, 0.5f * tileSize);
    // The callback sits at the top of the bounce, so the gem counts as resting after delay + 0.4
    // s, while it still sinks back.
    container->runAction(Sequence::create(
        DelayTime::create(delay), EaseSineOut::create(MoveBy::create(0.4f, lift)),
        CallFunc::create([this] { bigBounceUpDone(); }), MoveBy::create(0.4f, -lift)));
}

void TileClass::bigBounceUpDone() {
    stable = true;
    if (GameBoardFactory* holder = board()) holder->dropTiles();
}

void TileClass::deleteEffectWithDelay(float delay) {
    stable = false;
    stopAllActions();
    container->stopAllActions();
    // From now on the save string writes this slot as empty, although the gem still holds it.
    deleting = true;
    // With a delay of 0.1 the burst comes at 0.1 s, the slot is given up at 0.3 s and the node
    // leaves at 3.3 s. Until the slot is free, the cleared stable flag keeps the board from
    // settling.
    runAction(Sequence::create(
        DelayTime::create(delay), CallFunc::create([this] { playDeleteEffect(); }),
        DelayTime::create(0.2f), CallFunc::create([this] { setForDelete(); }),
        DelayTime::create(3.0f), CallFunc::create([this] { completeEffectDelete(); })));
}

void TileClass::playDeleteEffect() {
    // Hides the picture and the time bonus sign together; glow and rings lie outside the container
    // and are removed one by one.
    container->setVisible(false);
    removeBombParticle();
    removeSuperSprites();
    if (GameBoardFactory* holder = board()) holder->effectGemDeleteForType(type, position());
}

void TileClass::setForDelete() {
    if (GameBoardFactory* holder = board()) holder->removeTileFromGameBoard(this);
}

void TileClass::completeEffectDelete() {
    stopAllActions();
    removeBombParticle();
    // Comes last, since leaving the parent may free the gem.
    removeFromParent(true);
}

void TileClass::deleteDropDelay(float delay) {
    stable = false;
    stopAllActions();
    container->stopAllActions();
    // Nine slots of 40 are 360 points, covered in 1.08 s. Even a gem in the top row, centred at y
    // = 300, ends at -60, below the board.
    const float distance = 9.0f * tileSize;
    // The slot is given up before the node is removed, because setForDelete finds the board
    // through the parent.
    runAction(Sequence::create(DelayTime::create(delay),
                               MoveBy::create(0.003f * distance, Point(0.0f, -distance)),
                               CallFunc::create([this] { setForDelete(); }),
                               CallFunc::create([this] { completeEffectDelete(); })));
}

// Only the node is removed here; the grid is not told, unlike in the other two removals.
void TileClass::deleteAfter2Secs() {
    deleting = true;
    stopAllActions();
    runAction(Sequence::create(DelayTime::create(2.0f),
                               CallFunc::create([this] { completeEffectDelete(); })));
}

void TileClass::onExit() {
    // The glow lives in a batch of the board and would stay behind when the gem leaves.
    removeBombParticle();
    unscheduleAllSelectors();
    Sprite::onExit();
}

void TileClass::removeBombParticle() {
    if (!bombParticle) return;
    bombParticle->removeFromParent(true);
    bombParticle = nullptr;
}

void TileClass::removeSuperSprites() {
    // The loop takes each pointer by reference, so the null is stored in the array itself.
    for (Sprite*& ring : superSprites) {
        if (!ring) continue;
        ring->removeFromParent(true);
        ring = nullptr;
    }
}
