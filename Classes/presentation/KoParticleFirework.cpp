/*
 * Runs the show as a chain of one-shot schedules: startEffect sets the first random delay, and
 * each playEffect clears its own schedule, launches a rocket and sets the next delay. A rocket's
 * tail flies a curve, and its sequence then calls explodeAFirework, which swaps the tail for a
 * burst. With a positive duration the chain ends in a scheduled stopEffect; otherwise it goes on
 * until something else stops it.
 */
#include "presentation/KoParticleFirework.h"

#include "common/KoMath.h"
#include "common/KoString.h"
#include "engine/actions/Actions.h"
#include "engine/particles/ParticleSystem.h"
#include "presentation/KoMusicBox.h"

namespace {
constexpr float kEndSeconds = 2.0f;
}

KoParticleFirework* KoParticleFirework::node() {
    return engine::create<KoParticleFirework>();
}

void KoParticleFirework::startEffect() {
    KoMusicBox::sharedEngine()->playEffect("firework.mp3");
    elapsed = 0.0f;
    schedule(&KoParticleFirework::playEffect, KoMath::RandomFloatStartAtendAt(0.1f, 0.5f));
}

void KoParticleFirework::playEffect(float seconds) {
    unscheduleAllSelectors();  // every schedule here fires once
    if (duration > 0.0f) {
        elapsed += seconds;
        // With a duration of 3, a sum of 2.8 still launches; a further 0.4 makes 3.2, so no rocket
        // goes up and the removal is set for 2 s later. A flight lasts at most 2 s, which gives
        // the last rocket time to burst.
        if (elapsed > duration) {
            schedule(&KoParticleFirework::stopEffect, kEndSeconds);
            return;
        }
    }
    fireAFirework();
    schedule(&KoParticleFirework::playEffect, KoMath::RandomFloatStartAtendAt(0.1f, 0.8f));
}

void KoParticleFirework::fireAFirework() {
    engine::ParticleSystem* tail = engine::ParticleSystem::create("fireworkTail.plist");
    addChild(tail);
    const float x = static_cast<int>(KoMath::RandomFloatStartAtendAt(0.0f, 320.0f));
    const float endX = static_cast<int>(KoMath::RandomFloatStartAtendAt(100.0f, 220.0f));
    const float height = static_cast<int>(KoMath::RandomFloatStartAtendAt(250.0f, 380.0f));
    tail->setPosition(x, 0.0f);

    engine::BezierConfig path;
    path.controlPoint1 = {x, 0.0f};
    // Straight above the start and level with the end, so the rocket climbs first and then bends
    // sideways.
    path.controlPoint2 = {x, height};
    path.endPosition = {endX, height};
    const float flight = KoMath::RandomFloatStartAtendAt(1.0f, 2.0f);
    // The tail ends exactly on its end point (whole numbers), so the burst reads it there.
    tail->runAction(engine::Sequence::create(
        engine::BezierTo::create(flight, path),
        engine::CallFuncN::create(this, &KoParticleFirework::explodeAFirework)));
}

void KoParticleFirework::explodeAFirework(engine::Node* tail) {
    // Read before the removal, which may free the tail.
    const engine::Point end = tail->position();
    tail->removeFromParent(true);

    const int pattern = KoMath::RandomIntStartAtendAt(1, 3);
    engine::ParticleSystem* burst = engine::ParticleSystem::create(
        KoString::stringWithFormat("fireworkExplode%d.plist", pattern));
    burst->setPosition(end);
    burst->setLifeVariance(KoMath::RandomFloatStartAtendAt(0.4f, 1.0f));
    const float r = static_cast<float>(KoMath::RandomIntStartAtendAt(0, 1));
    const float g = static_cast<float>(KoMath::RandomIntStartAtendAt(0, 1));
    const float b = static_cast<float>(KoMath::RandomIntStartAtendAt(0, 1));
    burst->setStartColor({r, g, b, 1.0f});
    burst->setAutoRemoveOnFinish(true);
    addChild(burst);
}
