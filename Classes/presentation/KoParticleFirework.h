// KoParticleFirework: a firework show. Rockets rise from the bottom of the design frame, bend
// toward its middle third and burst in one of three patterns in a random colour, one every 0.1
// to 0.8 s until the duration has passed; the node removes itself 2 s after that.
#pragma once

#include "presentation/KoParticleEffect.h"

class KoParticleFirework : public KoParticleEffect {
public:
    /// A new effect with no duration yet (autoreleased).
    static KoParticleFirework* node();

    /// Plays the launch sound and schedules the first rocket.
    void startEffect() override;
    /// One launch check: a rocket and the next check, or, once the duration has passed, the end.
    void playEffect(float seconds);
    /// Sends one rocket tail up on its curve.
    void fireAFirework();
    /// Replaces the spent `tail` with a burst where it ended.
    void explodeAFirework(engine::Node* tail);

    float elapsed = 0.0f;  // the launch checks' intervals, summed
};
