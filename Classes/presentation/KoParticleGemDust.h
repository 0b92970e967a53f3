// KoParticleGemDust: a trail of gem dust that flies on a random curve from one point to another
// over its duration, then lingers 4 s and removes itself.
#pragma once

#include "engine/core/Geometry.h"
#include "presentation/KoParticleEffect.h"

class KoParticleGemDust : public KoParticleEffect {
public:
    /// A new effect with no duration yet (autoreleased).
    static KoParticleGemDust* node();

    virtual engine::Point getFromPos() const { return fromPos; }
    virtual void setFromPos(engine::Point point) { fromPos = point; }
    virtual engine::Point getToPos() const { return toPos; }
    virtual void setToPos(engine::Point point) { toPos = point; }

    /// Starts the dust at fromPos; its second curve point is anywhere in the design frame.
    void startEffect() override;

    engine::Point fromPos;  // in the parent's coordinates, like toPos
    engine::Point toPos;
};
