/*
 * Reshapes the progress of an inner interval action: update() feeds t through the virtual ease()
 * and passes the result on. Start and stop are forwarded too, so the inner action sees a normal
 * run. The curves are pure functions of t.
 */
#include "engine/actions/EaseActions.h"

#include <cmath>

namespace engine {

namespace {
constexpr float kPi = 3.14159265358979f;
constexpr float kBackOvershoot = 1.70158f;
}  // namespace

// Frees the new ease when there is no inner action, so create(nullptr) returns null. The duration
// is copied once, here.
template <class T>
T* ActionEase::wrap(T* ease, ActionInterval* inner) {
    if (!inner) {
        delete ease;
        return nullptr;
    }
    ease->inner_ = inner;
    ease->setDuration(inner->duration());
    return autoreleased(ease);
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void ActionEase::stop() {
    inner_->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    inner_->update(ease(t));
}

// wrap() is a template defined in this source file, so each create() that instantiates it is
// generated here as well.
#define ENGINE_DEFINE_EASE(Name)                \
    Name* Name::create(ActionInterval* inner) { \
        return wrap(new Name, inner);           \
    }

ENGINE_DEFINE_EASE(EaseBackIn)
ENGINE_DEFINE_EASE(EaseBackOut)
ENGINE_DEFINE_EASE(EaseExponentialIn)
ENGINE_DEFINE_EASE(EaseExponentialOut)
ENGINE_DEFINE_EASE(EaseSineIn)
ENGINE_DEFINE_EASE(EaseSineOut)
ENGINE_DEFINE_EASE(EaseSineInOut)
ENGINE_DEFINE_EASE(EaseBounceOut)

#undef ENGINE_DEFINE_EASE

float EaseBackIn::ease(float t) const {
    // Dips below zero first: t = 0.5 gives 0.25 * (1.35079 - 1.70158), about -0.088.
    return t * t * ((kBackOvershoot + 1) * t - kBackOvershoot);
}

float EaseBackOut::ease(float t) const {
    const float u = t - 1;
    return u * u * ((kBackOvershoot + 1) * u + kBackOvershoot) + 1;
}

float EaseExponentialIn::ease(float t) const {
    // The power alone would give about 0.001 at t = 0, so the start is pinned to exactly 0.
    return t <= 0.0f ? 0.0f : std::pow(2.0f, 10 * (t - 1));
}

float EaseExponentialOut::ease(float t) const {
    return t >= 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10 * t);
}

float EaseSineIn::ease(float t) const {
    return 1.0f - std::cos(t * kPi / 2);
}

float EaseSineOut::ease(float t) const {
    return std::sin(t * kPi / 2);
}

float EaseSineInOut::ease(float t) const {
    return -0.5f * (std::cos(kPi * t) - 1);
}

// Four parabolas that meet at 1: at t = 1 / 2.75 the first reaches 7.5625 / 7.5625 = 1, and the
// next falls to 0.75 before rising again.
float EaseBounceOut::ease(float t) const {
    if (t < 1 / 2.75f) return 7.5625f * t * t;
    if (t < 2 / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

}  // namespace engine
