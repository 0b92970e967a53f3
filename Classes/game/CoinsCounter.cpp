/*
 * Keeps the true count and the shown count apart and lets the second catch up with the first.
 * setCoins either copies the value straight to the label or schedules updateCoins, which passes
 * both counts and the two step timers to RollingCount and redraws and flashes only on frames that
 * changed the number.
 */
#include "game/CoinsCounter.h"

#include "common/KoMath.h"
#include "common/KoString.h"
#include "engine/actions/Actions.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/Sprite.h"
#include "game/RollingCount.h"
#include "presentation/KoMusicBox.h"

namespace {
constexpr engine::Color3B kGlowColor{230, 213, 46};
}

CoinsCounter* CoinsCounter::node() {
    return engine::create<CoinsCounter>();
}

bool CoinsCounter::init() {
    coinsLabel = engine::LabelBMFont::create(KoString::localizedNumber(0), "arialGrey.fnt");
    coinsLabel->setScale(0.8f);
    coinsLabel->setAnchorPoint({0.0f, 0.65f});
    coinsLabel->setPosition(65.0f, -2.0f);
    addChild(coinsLabel, 2);

    glow = engine::Sprite::createWithSpriteFrameName("fire.png");
    glow->setOpacity(0);
    addChild(glow, 3);
    return true;
}

void CoinsCounter::setCoins(int64_t value) {
    if (value == coins) return;
    coins = value;
    // The test is on the shown number, not on a first call: 0 to 500 jumps, 500 to 530 rolls, and
    // a counter that has rolled back to 0 jumps again.
    if (displayedCoins == 0) {
        displayedCoins = value;
        showDisplayedCoins();
    } else {
        schedule(&CoinsCounter::updateCoins);
    }
}

void CoinsCounter::setShowPlate(bool show) {
    if (show && !plate) {
        plate = engine::Sprite::create("gp_btnCoins.png");
        plate->setAnchorPoint({0.0f, 0.5f});
        plate->setPosition(0.0f, 0.0f);
        addChild(plate);
    } else if (!show && plate) {
        plate->removeFromParent(true);
        plate = nullptr;
    }
    showPlate = show;
}

void CoinsCounter::updateCoins(float dt) {
    const RollingCount::Step step =
        RollingCount::step(coins, displayedCoins, scoreStepTimer, slowStepTimer, dt);
    // Comes before the early return below, so a frame at rest still ends the schedule.
    if (step == RollingCount::kAtRest) unschedule(&CoinsCounter::updateCoins);
    if (!RollingCount::changed(step)) return;
    showDisplayedCoins();
    flashStep();
}

void CoinsCounter::showDisplayedCoins() {
    coinsLabel->setString(KoString::localizedNumber(static_cast<long>(displayedCoins)));
}

void CoinsCounter::flashStep() {
    KoMusicBox::sharedEngine()->playEffect("Coin.mp3");

    const engine::Rect label = coinsLabel->boundingBox();
    const engine::Size glowSize = glow->contentSize();
    // An earlier fade still running would go on dimming the new glow.
    glow->stopAllActions();
    // The label is anchored at its left edge, so half its scaled width leads to its middle. Its
    // text is already the new number here, so the glow fits that.
    glow->setPosition(coinsLabel->position().x + label.size.width * 0.5f, coinsLabel->position().y);
    glow->setScaleX(KoMath::scaleToWidth(label.size.width * 1.5f, glowSize.width));
    glow->setScaleY(KoMath::scaleToWidth(label.size.height * 1.2f, glowSize.height));
    glow->setColor(kGlowColor);
    glow->setOpacity(180);
    glow->runAction(engine::FadeTo::create(0.8f, 0));
}
