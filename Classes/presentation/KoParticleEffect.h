// KoParticleEffect: the base of the self-contained particle effects. Its user sets a duration
// (-1, the default, means the effect has no end of its own), adds it to a parent, starts it,
// and the effect takes itself away when it is done.
#pragma once

#include "engine/core/Node.h"

class KoParticleEffect : public engine::Node {
public:
    virtual float getDuration() const { return duration; }
    /// Seconds the effect plays; set before startEffect().
    virtual void setDuration(float seconds) { duration = seconds; }
    /// Starts the effect.
    virtual void startEffect() = 0;
    /// Stops every schedule of the node and removes it from its parent with cleanup (also a
    /// scheduled selector, so the argument is the scheduler's and unused).
    void stopEffect(float unused = 0.0f);

    float duration = -1.0f;
};
