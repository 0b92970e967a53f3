#include "presentation/KoParticleGemDust.h"

#include <algorithm>

#include "common/KoMath.h"
#include "engine/actions/Actions.h"
#include "engine/particles/ParticleSystem.h"

namespace {
constexpr float kLingerSeconds = 4.0f;
}

KoParticleGemDust* KoParticleGemDust::node() {
    return engine::create<KoParticleGemDust>();
}

void KoParticleGemDust::startEffect() {
    engine::ParticleSystem* dust = engine::ParticleSystem::create("gemDust.plist");
    dust->setAutoRemoveOnFinish(true);
    dust->setDuration(duration);
    dust->setPosition(fromPos);
    addChild(dust);

    engine::BezierConfig path;
    path.controlPoint1 = fromPos;
    path.controlPoint2.x = static_cast<float>(KoMath::RandomIntStartAtendAt(0, 320));
    path.controlPoint2.y = static_cast<float>(KoMath::RandomIntStartAtendAt(0, 480));
    path.endPosition = toPos;
    dust->runAction(engine::BezierTo::create(duration, path));
    // The trail removes itself once its last particle is gone, which may be before the linger
    // is over, so the effect node keeps its own time.
    runAction(engine::Sequence::create(
        engine::DelayTime::create(std::max(duration, 0.0f) + kLingerSeconds),
        engine::CallFunc::create(
            [self = engine::RefPtr<KoParticleGemDust>(this)] { self->stopEffect(); })));
}
