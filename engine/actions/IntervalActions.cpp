/*
 * Interval actions that turn progress t into node properties, and composites that turn it into
 * progress for their parts. A simple action records the node's state in startWithTarget and
 * computes each value from that start, so steps leave no accumulated error and a restart begins
 * from the node's state at that time. Sequence, Spawn and Repeat map t to local progress and start
 * and stop their parts themselves; RepeatForever passes on raw time through step() instead.
 * Callbacks may stop an action in the middle of its own update, which is why target_ is tested
 * again after calls into a part.
 */
#include "engine/actions/IntervalActions.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"

namespace engine {

namespace {
// Shared end of the create() functions: a negative duration becomes 0, and the action is handed to
// the autorelease mechanism.
template <class T>
T* made(T* action, float duration) {
    action->setDuration(std::max(0.0f, duration));
    return autoreleased(action);
}

// Rounds before narrowing and clamps because eased progress can overshoot: 260 would wrap to 4 in
// a uint8_t, but gives 255 here. The long literals match lround's result, as std::clamp needs a
// single type.
uint8_t channel(float value) {
    return static_cast<uint8_t>(std::clamp(std::lround(value), 0l, 255l));
}

// Point on the cubic Bezier curve from the origin through c1, c2 to end.
Point bezierAt(const BezierConfig& c, float t) {
    // The start point's weight, u cubed, is left out because that point is the origin. At t = 0.5
    // the other weights are 0.375, 0.375 and 0.125.
    const float u = 1.0f - t;
    const float b1 = 3 * t * u * u, b2 = 3 * t * t * u, b3 = t * t * t;
    return c.controlPoint1 * b1 + c.controlPoint2 * b2 + c.endPosition * b3;
}
}  // namespace

// --- Moves ------------------------------------------------------------------------------------

MoveBy* MoveBy::create(float duration, Point delta) {
    auto* action = new MoveBy;
    action->delta_ = delta;
    return made(action, duration);
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->position();
}

void MoveBy::update(float t) {
    // Written from start_ and not from the current position, so a position set by other code
    // during the move is overwritten on the next step.
    if (target_) target_->setPosition(start_ + delta_ * t);
}

MoveTo* MoveTo::create(float duration, Point position) {
    auto* action = new MoveTo;
    action->end_ = position;
    return made(action, duration);
}

// The base call must come first: it fills start_, from which delta_ is derived. MoveBy::update
// then does the moving.
void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    delta_ = end_ - start_;
}

BezierBy* BezierBy::create(float duration, const BezierConfig& config) {
    auto* action = new BezierBy;
    action->config_ = config;
    return made(action, duration);
}

void BezierBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->position();
}

void BezierBy::update(float t) {
    if (target_) target_->setPosition(start_ + bezierAt(config_, t));
}

BezierTo* BezierTo::create(float duration, const BezierConfig& config) {
    auto* action = new BezierTo;
    action->absolute_ = config;
    return made(action, duration);
}

// absolute_ stays untouched and config_ is rebuilt on each start, so a second run from another
// place still ends at the same point. The initialisers follow the field order of BezierConfig: end
// position first, then the control points.
void BezierTo::startWithTarget(Node* target) {
    BezierBy::startWithTarget(target);
    config_ = {absolute_.endPosition - start_, absolute_.controlPoint1 - start_,
               absolute_.controlPoint2 - start_};
}

// --- Scales and rotations ---------------------------------------------------------------------

ScaleTo* ScaleTo::create(float duration, float scale) {
    return create(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    auto* action = new ScaleTo;
    action->endX_ = scaleX;
    action->endY_ = scaleY;
    return made(action, duration);
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->scaleX();
    startY_ = target->scaleY();
}

void ScaleTo::update(float t) {
    if (!target_) return;
    target_->setScaleX(startX_ + (endX_ - startX_) * t);
    target_->setScaleY(startY_ + (endY_ - startY_) * t);
}

ScaleBy* ScaleBy::create(float duration, float scale) {
    return create(duration, scale, scale);
}

ScaleBy* ScaleBy::create(float duration, float scaleX, float scaleY) {
    auto* action = new ScaleBy;
    action->factorX_ = scaleX;
    action->factorY_ = scaleY;
    return made(action, duration);
}

// The end scale is worked out at each start, so repeated runs compound: a factor of 2 takes 1.5 to
// 3, and the next run takes 3 to 6.
void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    endX_ = startX_ * factorX_;
    endY_ = startY_ * factorY_;
}

RotateBy* RotateBy::create(float duration, float degrees) {
    auto* action = new RotateBy;
    action->delta_ = degrees;
    return made(action, duration);
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->rotation();
}

void RotateBy::update(float t) {
    if (target_) target_->setRotation(start_ + delta_ * t);
}

RotateTo* RotateTo::create(float duration, float degrees) {
    auto* action = new RotateTo;
    action->end_ = degrees;
    return made(action, duration);
}

// Drops whole turns from the start angle, then corrects a difference of more than half a turn.
// From 1070 to 10 degrees: start_ becomes 350, delta_ is -340 and then +20, so the node turns 20
// degrees clockwise and ends at 370, the same heading as 10.
void RotateTo::startWithTarget(Node* target) {
    RotateBy::startWithTarget(target);
    start_ = std::fmod(start_, 360.0f);
    delta_ = end_ - start_;
    if (delta_ > 180) delta_ -= 360;
    if (delta_ < -180) delta_ += 360;
}

// --- Opacity, visibility, colour --------------------------------------------------------------

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    auto* action = new FadeTo;
    action->end_ = opacity;
    return made(action, duration);
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // FadeIn and FadeOut set from_ and so ignore the node's current opacity; a plain FadeTo leaves
    // it at -1 and reads the node.
    start_ = from_ < 0 ? target->opacity() : static_cast<uint8_t>(from_);
}

void FadeTo::update(float t) {
    // The uint8_t operands are promoted to int, so fading down gives a negative difference: 200 to
    // 50 at t = 0.5 is 200 - 75 = 125.
    if (target_) target_->setOpacity(channel(start_ + (end_ - start_) * t));
}

FadeIn* FadeIn::create(float duration) {
    auto* action = new FadeIn;
    action->from_ = 0;
    action->end_ = 255;
    return made(action, duration);
}

FadeOut* FadeOut::create(float duration) {
    auto* action = new FadeOut;
    action->from_ = 255;
    action->end_ = 0;
    return made(action, duration);
}

Blink* Blink::create(float duration, int times) {
    auto* action = new Blink;
    // At least one blink, because update() divides by times_.
    action->times_ = std::max(1, times);
    return made(action, duration);
}

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    originalVisible_ = target->isVisible();
}

void Blink::update(float t) {
    if (!target_) return;
    const float slice = 1.0f / static_cast<float>(times_);
    // Each slice is hidden in its first half and shown in its second. With 2 blinks a slice is
    // 0.5: hidden up to t = 0.25, then visible until 0.5. At t = 1 the remainder is about 0 or
    // about a full slice, so the final state is left to stop().
    target_->setVisible(std::fmod(t, slice) > slice / 2);
}

// Restores the visibility found at the start, also when the blink is cut short. This comes before
// the base stop() because it needs target_.
void Blink::stop() {
    if (target_) target_->setVisible(originalVisible_);
    ActionInterval::stop();
}

TintBy* TintBy::create(float duration, int16_t red, int16_t green, int16_t blue) {
    auto* action = new TintBy;
    action->red_ = red;
    action->green_ = green;
    action->blue_ = blue;
    return made(action, duration);
}

void TintBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->color();
}

void TintBy::update(float t) {
    if (!target_) return;
    // Only the result is clamped, not the running sum, so a channel that reaches 255 early stays
    // there while the others go on changing.
    target_->setColor({channel(start_.r + red_ * t), channel(start_.g + green_ * t),
                       channel(start_.b + blue_ * t)});
}

TintTo* TintTo::create(float duration, uint8_t red, uint8_t green, uint8_t blue) {
    auto* action = new TintTo;
    action->end_ = {red, green, blue};
    return made(action, duration);
}

// Turns the target colour into signed differences for TintBy::update. They lie within -255..255,
// which int16_t holds.
void TintTo::startWithTarget(Node* target) {
    TintBy::startWithTarget(target);
    red_ = static_cast<int16_t>(end_.r - start_.r);
    green_ = static_cast<int16_t>(end_.g - start_.g);
    blue_ = static_cast<int16_t>(end_.b - start_.b);
}

DelayTime* DelayTime::create(float duration) {
    return made(new DelayTime, duration);
}

// --- Sequence ---------------------------------------------------------------------------------

Sequence* Sequence::createWithList(const std::vector<FiniteTimeAction*>& parts) {
    auto* sequence = new Sequence;
    sequence->adopt(parts);
    sequence->ends_.resize(sequence->parts_.size());
    sequence->measure();
    return made(sequence, sequence->duration_);
}

// Running total of the durations: parts of 1, 0 and 3 seconds end at 1, 1 and 4. An instant part
// shares its end time with the part before it.
void Sequence::measure() {
    float end = 0.0f;
    for (std::size_t i = 0; i < parts_.size(); ++i) {
        end += parts_[i]->duration();
        ends_[i] = end;
    }
    duration_ = end;
}

void Sequence::startWithTarget(Node* target) {
    measure();
    ActionInterval::startWithTarget(target);
    current_ = 0;
    // No part starts here; update() starts each one when its turn comes, so a "To" action reads
    // the node as the previous part left it.
    currentStarted_ = false;
}

void Sequence::stop() {
    // Only the current part can be running: earlier ones were stopped by update() and later ones
    // have not started.
    if (current_ < parts_.size() && currentStarted_) parts_[current_]->stop();
    currentStarted_ = false;
    ActionInterval::stop();
}

// Finishes every part whose end has been reached, then gives the current one its share. With parts
// of 1 and 3 seconds, t = 0.5 is 2 seconds: the first gets 1.0 and is stopped, the second starts
// and gets (2 - 1) / 3. At t = 1 the time equals the last end exactly, so no part is left over.
void Sequence::update(float t) {
    const float time = t * duration_;
    // Every call below may stop this sequence (a callback removed the node): check target_.
    while (current_ < parts_.size() && target_) {
        FiniteTimeAction* part = parts_[current_].get();
        if (!currentStarted_) {
            part->startWithTarget(target_);
            currentStarted_ = true;
            // Back to the loop condition, which tests target_ again before the part is updated.
            continue;
        }
        const float start = current_ == 0 ? 0.0f : ends_[current_ - 1];
        const float end = ends_[current_];
        if (time < end) {
            part->update(end > start ? (time - start) / (end - start) : 1.0f);
            return;
        }
        part->update(1.0f);
        // If the part's callback stopped the sequence, stop() has already stopped the part, so it
        // must not be stopped again here.
        if (!target_) return;
        part->stop();
        currentStarted_ = false;
        ++current_;
    }
}

// --- Spawn ------------------------------------------------------------------------------------

Spawn* Spawn::createWithList(const std::vector<FiniteTimeAction*>& parts) {
    auto* spawn = new Spawn;
    spawn->adopt(parts);
    float longest = 0.0f;
    for (const RefPtr<FiniteTimeAction>& part : spawn->parts_)
        longest = std::max(longest, part->duration());
    spawn->finished_.assign(spawn->parts_.size(), false);
    return made(spawn, longest);
}

// The parts start together, before any of them is updated, so they read the node in the same
// initial state unless starting one changes it.
void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    for (std::size_t i = 0; i < parts_.size(); ++i) {
        finished_[i] = false;
        parts_[i]->startWithTarget(target);
    }
}

void Spawn::stop() {
    for (std::size_t i = 0; i < parts_.size(); ++i) {
        if (!finished_[i]) parts_[i]->stop();
        // Marked finished so that a second stop() does not reach the part again.
        finished_[i] = true;
    }
    ActionInterval::stop();
}

void Spawn::update(float t) {
    const float time = t * duration_;
    for (std::size_t i = 0; i < parts_.size() && target_; ++i) {
        if (finished_[i]) continue;
        const float length = parts_[i]->duration();
        // A part at or past its end gets exactly 1, which also keeps a zero-length part from
        // dividing by zero. With parts of 1 and 4 seconds at t = 0.5, the time is 2: the first
        // gets 1, the second 0.5.
        const float local = t >= 1.0f || length <= time ? 1.0f : time / length;
        parts_[i]->update(local);
        if (local >= 1.0f && target_) {
            // Set before the call, so that if the part's stop() leads back into Spawn::stop(), the
            // part is not stopped twice.
            finished_[i] = true;
            parts_[i]->stop();
        }
    }
}

// --- Repeat -----------------------------------------------------------------------------------

Repeat* Repeat::create(FiniteTimeAction* inner, unsigned times) {
    if (!inner) return nullptr;
    auto* repeat = new Repeat;
    repeat->inner_ = inner;
    repeat->times_ = std::max(1u, times);
    // The whole duration is fixed here from the inner duration at creation; 0 times counts as 1.
    return made(repeat, inner->duration() * static_cast<float>(repeat->times_));
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    completed_ = 0;
    inner_->startWithTarget(target);
    innerStarted_ = true;
}

void Repeat::stop() {
    if (innerStarted_) inner_->stop();
    innerStarted_ = false;
    ActionInterval::stop();
}

void Repeat::update(float t) {
    const float loops = t >= 1.0f ? static_cast<float>(times_) : t * static_cast<float>(times_);
    while (completed_ < times_ && target_) {
        if (!innerStarted_) {
            inner_->startWithTarget(target_);
            innerStarted_ = true;
        }
        if (loops < static_cast<float>(completed_ + 1)) {
            inner_->update(loops - static_cast<float>(completed_));
            return;
        }
        inner_->update(1.0f);
        // A callback that stopped this action has already had the inner one stopped through
        // stop(); going on would stop it twice.
        if (!target_) return;
        inner_->stop();
        innerStarted_ = false;
        ++completed_;
    }
}

RepeatForever* RepeatForever::create(ActionInterval* inner) {
    if (!inner) return nullptr;
    auto* repeat = new RepeatForever;
    repeat->inner_ = inner;
    return autoreleased(repeat);
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    inner_->stop();
    ActionInterval::stop();
}

// Steps the inner action on its own clock instead of mapping t, as there is no total length to map
// to.
void RepeatForever::step(float dt) {
    inner_->step(dt);
    // Carry the time past the end into the next round; a round of zero length ends the frame.
    for (int round = 0; target_ && inner_->isDone() && round < 1000; ++round) {
        // Read before the restart. With an inner action 1 second long and 1.3 elapsed, over is 0.3
        // and the next round is stepped by that, so long frames do not slow the loop. The cap of
        // 1000 rounds bounds one call when the inner action is tiny compared with dt.
        const float over = inner_->elapsed() - inner_->duration();
        inner_->stop();
        inner_->startWithTarget(target_);
        if (inner_->duration() <= 0.0f || over <= 0.0f) break;
        inner_->step(over);
    }
}

}  // namespace engine
