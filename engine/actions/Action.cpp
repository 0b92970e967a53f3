/*
 * Turns frame time into progress: an interval adds each dt to the elapsed time that its start
 * resets to zero and passes the elapsed share to update(), while an instant action passes 1
 * straight away.
 */
#include "engine/actions/Action.h"

#include <algorithm>

namespace engine {

namespace {
// Durations are met within this tolerance, so 12 frames of 1/60 s make 0.2 s.
constexpr double kDurationTolerance = 1e-6;
}  // namespace

void Action::startWithTarget(Node* target) {
    target_ = target;
}

void Action::stop() {
    target_ = nullptr;
}

void Action::step(float) {}

void Action::update(float) {}

void ActionInstant::step(float) {
    update(1.0f);
}

void ActionInterval::initWithDuration(float seconds) {
    duration_ = std::max(0.0f, seconds);
}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0.0;
}

bool ActionInterval::isDone() const {
    return elapsed_ + kDurationTolerance >= duration_;
}

void ActionInterval::step(float dt) {
    elapsed_ += dt;
    float t = 1.0f;
    // A zero duration is done at once, so t stays 1 and nothing divides by zero.
    if (!isDone()) t = std::clamp(static_cast<float>(elapsed_ / duration_), 0.0f, 1.0f);
    update(t);
}

}  // namespace engine
