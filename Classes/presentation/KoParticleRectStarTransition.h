// KoParticleRectStarTransition: two bands of stars as tall as a rectangle that part from its
// middle toward its left and right edges over the duration; the node removes itself 3 s later.
#pragma once

#include "engine/core/Geometry.h"
#include "presentation/KoParticleEffect.h"

class KoParticleRectStarTransition : public KoParticleEffect {
public:
    /// A new effect over `rect` (parent coordinates) with no duration yet (autoreleased);
    /// `type` is kept with the effect and changes nothing.
    static KoParticleRectStarTransition* initWithType(int type, engine::Rect rect);

    /// Starts both bands and the clock that ends the effect.
    void startEffect() override;
    /// Each frame: counts the time and, 3 s after the duration, removes the node.
    void playEffect(float seconds);

    float elapsed = 0.0f;
    int type = 0;
    engine::Rect rect;

private:
    /// One band of stars from the middle of `rect`, moving by `travel` over the duration.
    void addBand(engine::Point travel);
};
