/*
 * Moves two star systems apart from the centre of the rectangle while a per-frame clock counts
 * toward the end. The systems are children of this node, so removing it takes along whatever is
 * left of them.
 */
#include "presentation/KoParticleRectStarTransition.h"

#include "engine/actions/Actions.h"
#include "engine/particles/ParticleSystem.h"

namespace {
constexpr float kLingerSeconds = 3.0f;
}

KoParticleRectStarTransition* KoParticleRectStarTransition::initWithType(int type,
                                                                         engine::Rect rect) {
    auto* effect = engine::create<KoParticleRectStarTransition>();
    effect->type = type;
    effect->rect = rect;
    return effect;
}

void KoParticleRectStarTransition::startEffect() {
    elapsed = 0.0f;
    schedule(&KoParticleRectStarTransition::playEffect);
    addBand({-rect.size.width * 0.5f, 0.0f});
    addBand({rect.size.width * 0.5f, 0.0f});
}

void KoParticleRectStarTransition::addBand(engine::Point travel) {
    engine::ParticleSystem* stars = engine::ParticleSystem::create("RectStarTransition.plist");
    stars->setDuration(duration);
    stars->setPosition(rect.midX(), rect.midY());
    // Half the height either way covers the whole side: a height of 100 spreads the stars 50 up
    // and 50 down.
    stars->setPositionVariance({0.0f, rect.size.height * 0.5f});
    stars->setAutoRemoveOnFinish(true);
    addChild(stars);
    stars->runAction(engine::MoveBy::create(duration, travel));
}

void KoParticleRectStarTransition::playEffect(float seconds) {
    // Without a positive duration the clock never advances, and the node stays until stopEffect is
    // called from elsewhere.
    if (duration <= 0.0f) return;
    elapsed += seconds;
    if (elapsed > duration + kLingerSeconds) stopEffect();
}
