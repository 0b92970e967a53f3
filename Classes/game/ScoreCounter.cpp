/*
 * Runs two independent per-frame jobs that start on demand and unschedule themselves once idle.
 * setScore stores the target and updateScore moves the shown number there, pushing the bars apart
 * as the label widens. addTileWithType fills parallel arrays, where one index gives a slot's type,
 * count and both sprites, and updateTileBar then takes one step per pause: close a hole, else
 * merge equal neighbours, else pay out slot 0. Merging and paying each leave a hole, and because
 * the hole step comes first there is at most one hole at a time.
 */
#include "game/ScoreCounter.h"

#include <cstring>

#include "common/KoMath.h"
#include "common/KoString.h"
#include "engine/actions/Actions.h"
#include "engine/core/Log.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/Sprite.h"
#include "game/RollingCount.h"
#include "presentation/RemoveFromParentAndCleanUp.h"

namespace {

constexpr float kTileSpacing = 40.0f;
constexpr float kTileScale = 0.8f;
constexpr float kLabelScale = 1.0f;

// The bar's pace by its length: idle seconds before a step, and the step's animation time.
float idleSecondsFor(int tiles) {
    // The length includes a hole: 5 slots wait 1.2 s, 6 wait 1.0 s, 11 wait 0.5 s.
    return tiles <= 5 ? 1.2f : tiles <= 10 ? 1.0f : 0.5f;
}
float stepSecondsFor(int tiles) {
    // Each time is 0.7 of the matching pause (0.84 of 1.2 s), so at an unchanged length an
    // animation ends before the next step begins.
    return tiles <= 5 ? 0.84f : tiles <= 10 ? 0.7f : 0.35f;
}

void growBy(engine::Node* tile, float amount) {
    tile->setScaleX(tile->scaleX() + amount);
    tile->setScaleY(tile->scaleY() + amount);
}

}  // namespace

ScoreCounter* ScoreCounter::node() {
    return engine::create<ScoreCounter>();
}

bool ScoreCounter::init() {
    scoreLabel = engine::LabelBMFont::create(KoString::localizedNumber(0), "arial.fnt");
    scoreLabel->setScale(0.9f);
    scoreLabel->setAnchorPoint({0.5f, 0.7f});
    scoreLabel->setPosition(-9.0f, 0.5f);
    addChild(scoreLabel);
    // Measured before placeBars needs it; updateScore compares later widths with this value.
    labelWidth = scoreLabel->contentSize().width;

    leftBar = engine::Node::create();
    rightBar = engine::Node::create();
    addChild(leftBar);
    addChild(rightBar);
    placeBars(labelWidth);
    return true;
}

engine::Point ScoreCounter::positionOfTileOnLeft(int i) {
    // Slots lie 32 points apart: slot 0 at -(0 + 20) * 0.8 = -16, slot 1 at -(40 + 20) * 0.8 =
    // -48.
    return {-(kTileSpacing * i + 20.0f) * kTileScale, 0.0f};
}

engine::Point ScoreCounter::positionOfTileOnRight(int i) {
    return {(kTileSpacing * i + 20.0f) * kTileScale, 0.0f};
}

void ScoreCounter::placeBars(float width) {
    // A label 60 wide puts the bars at -40 and 40, 10 points beyond each of its halves.
    leftBar->setPosition(-(width * 0.5f) - 10.0f, 0.0f);
    rightBar->setPosition(width * 0.5f + 10.0f, 0.0f);
}

void ScoreCounter::setScore(int64_t value) {
    // An unchanged target needs no scheduling: the roll toward it is still running or already
    // done.
    if (value == score) return;
    score = value;
    schedule(&ScoreCounter::updateScore);
}

void ScoreCounter::updateScore(float dt) {
    const RollingCount::Step step =
        RollingCount::step(score, displayedScore, scoreStepTimer, slowStepTimer, dt);
    if (step == RollingCount::kWaiting) return;
    // init leaves the label at 0.9; the first step that is neither waiting nor a jump brings it to
    // full scale. Coming to rest counts too, so this precedes the unschedule.
    if (step != RollingCount::kJumped) scoreLabel->setScale(kLabelScale);
    if (step == RollingCount::kAtRest) {
        unschedule(&ScoreCounter::updateScore);
        return;
    }
    if (!RollingCount::changed(step)) return;

    scoreLabel->setString(KoString::localizedNumber(static_cast<long>(displayedScore)));
    const float width = scoreLabel->contentSize().width;
    if (width > labelWidth) {
        labelWidth = width;
        placeBars(width);
    }
}

void ScoreCounter::addTileWithType(int type) {
    if (type < 0) {
        engine::log("ScoreCounter: no tile for gem type %d", type);
        return;
    }
    schedule(&ScoreCounter::updateTileBar);
    // A full bar drops the group, even one that could have joined an existing entry.
    if (tileCount >= kMaxTiles) return;

    for (int i = 0; i < tileCount; ++i) {
        // The first entry of this type with 12 groups or fewer takes the group, so joining can
        // raise a count to 13 but no further. Holes hold -1 and never match, which keeps their
        // null sprites away from growBy.
        if (tileTypes[i] != type || tileCounts[i] > kMaxGroupsToJoin) continue;
        tileCounts[i] += 1;
        // Joining restarts the idle pause; opening a new entry leaves the timer running.
        tileBarTimer = 0.0f;
        growBy(leftTiles[i], 0.1f);
        growBy(rightTiles[i], 0.1f);
        return;
    }

    const int n = tileCount++;
    tileTypes[n] = type;
    tileCounts[n] = 1;
    const char* frame = KoString::stringWithFormat("gp_gem%02d.png", type + 1);
    leftTiles[n] = engine::Sprite::createWithSpriteFrameName(frame);
    rightTiles[n] = engine::Sprite::createWithSpriteFrameName(frame);
    // Both sides show the same frame, so the left sprite's width serves for both.
    const float scale = KoMath::scaleToWidth(kTileSpacing, leftTiles[n]->contentSize().width);
    leftTiles[n]->setPosition(positionOfTileOnLeft(n));
    rightTiles[n]->setPosition(positionOfTileOnRight(n));
    leftTiles[n]->setScale(scale * kTileScale);
    rightTiles[n]->setScale(scale * kTileScale);
    leftBar->addChild(leftTiles[n]);
    rightBar->addChild(rightTiles[n]);
}

void ScoreCounter::updateTileBar(float dt) {
    tileBarTimer += dt;
    if (tileCount == 0) {
        unschedule(&ScoreCounter::updateTileBar);
        // Cleared so that the next first entry gets a full pause.
        tileBarTimer = 0.0f;
        return;
    }
    if (tileBarTimer < idleSecondsFor(tileCount)) return;
    tileBarTimer = 0.0f;

    const float seconds = stepSecondsFor(tileCount);
    // The order matters: the two later steps use their slots' sprites without a null check, so any
    // hole must be closed first.
    if (tileBarRemoveHoleAtSpeed(seconds)) return;
    if (tileBarMakeComboAtSpeed(seconds)) return;
    tileBarReportScoreAtSpeed(seconds);
}

bool ScoreCounter::tileBarRemoveHoleAtSpeed(float seconds) {
    int hole = 0;
    while (hole < tileCount && tileTypes[hole] != -1) ++hole;
    if (hole == tileCount) return false;

    // Types 3, -1, 5 become 3, 5 and the last slot is emptied below. A hole in the last slot moves
    // nothing.
    for (int i = hole; i + 1 < tileCount; ++i) {
        tileTypes[i] = tileTypes[i + 1];
        tileCounts[i] = tileCounts[i + 1];
        leftTiles[i] = leftTiles[i + 1];
        rightTiles[i] = rightTiles[i + 1];
        const engine::Point to[2] = {positionOfTileOnLeft(i), positionOfTileOnRight(i)};
        engine::Sprite* tiles[2] = {leftTiles[i], rightTiles[i]};
        for (int side = 0; side < 2; ++side) {
            // Ends any earlier slide, which would keep pulling the sprite toward its old slot.
            tiles[side]->stopAllActions();
            tiles[side]->runAction(
                engine::EaseBounceOut::create(engine::MoveTo::create(seconds, to[side])));
        }
    }
    tileCount -= 1;
    tileTypes[tileCount] = -1;
    leftTiles[tileCount] = nullptr;
    rightTiles[tileCount] = nullptr;
    return true;
}

bool ScoreCounter::tileBarMakeComboAtSpeed(float seconds) {
    int i = 0;
    while (i + 1 < tileCount && tileTypes[i] != tileTypes[i + 1]) ++i;
    if (i + 1 >= tileCount) return false;

    tileCounts[i] += 1;
    for (engine::Sprite* tile : {leftTiles[i], rightTiles[i]}) {
        tile->runAction(engine::ScaleTo::create(seconds, tile->scaleX() + 0.1f));
    }
    const engine::Point onto[2] = {positionOfTileOnLeft(i), positionOfTileOnRight(i)};
    engine::Sprite* merged[2] = {leftTiles[i + 1], rightTiles[i + 1]};
    for (int side = 0; side < 2; ++side) {
        merged[side]->runAction(engine::Sequence::create(
            engine::Spawn::create(engine::MoveTo::create(seconds, onto[side]),
                                  engine::FadeOut::create(seconds)),
            RemoveFromParentAndCleanUp::action()));
    }
    // The slot is given up at once, while its sprites stay children of the bars until their fade
    // ends and they remove themselves.
    tileTypes[i + 1] = -1;
    leftTiles[i + 1] = nullptr;
    rightTiles[i + 1] = nullptr;
    return true;
}

void ScoreCounter::tileBarReportScoreAtSpeed(float seconds) {
    const int32_t n = tileCounts[0];
    for (engine::Sprite* tile : {leftTiles[0], rightTiles[0]}) {
        tile->stopAllActions();
        tile->runAction(engine::Sequence::create(engine::Blink::create(seconds, 3),
                                                 RemoveFromParentAndCleanUp::action()));
    }
    tileTypes[0] = -1;
    leftTiles[0] = nullptr;
    rightTiles[0] = nullptr;
    // Slot 0 is already a hole here, so a delegate that adds a tile from addCoins finds the arrays
    // consistent. Payment comes as the blinking starts, not when it ends: a count of 3 pays 9.
    if (delegate) {
        delegate->addCoins(n * n);
    } else {
        engine::log("ScoreCounter: %d coins earned with no delegate to take them", n * n);
    }
}
