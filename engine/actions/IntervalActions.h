// Interval actions: moves, Bezier paths, scales, rotations, fades, blinking, tints, delays and
// the composites (sequence, spawn, repeat, repeat-forever). Each create() returns an autoreleased
// action ready for Node::runAction. "To" actions read the node's value when they start.
#pragma once

#include <vector>

#include "engine/actions/Action.h"
#include "engine/core/Geometry.h"

namespace engine {

/// Moves the node by `delta`.
class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, Point delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Point start_;
    Point delta_;
};

/// Moves the node to `position`.
class MoveTo : public MoveBy {
public:
    static MoveTo* create(float duration, Point position);
    void startWithTarget(Node* target) override;

private:
    Point end_;
};

/// A cubic Bezier path: two control points and the end, relative (BezierBy) or absolute.
struct BezierConfig {
    Point endPosition;
    Point controlPoint1;
    Point controlPoint2;
};

/// Moves the node along a Bezier path relative to where it starts.
class BezierBy : public ActionInterval {
public:
    static BezierBy* create(float duration, const BezierConfig& config);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    BezierConfig config_;  // relative to start_
    Point start_;
};

/// Moves the node along a Bezier path given in its parent's coordinates.
class BezierTo : public BezierBy {
public:
    static BezierTo* create(float duration, const BezierConfig& config);
    void startWithTarget(Node* target) override;

private:
    BezierConfig absolute_;
};

/// Scales the node to the given scale (one for both axes, or one each).
class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float startX_ = 1, startY_ = 1, endX_ = 1, endY_ = 1;
};

/// Multiplies the scale by the given factors.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float scale);
    static ScaleBy* create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;

private:
    float factorX_ = 1, factorY_ = 1;
};

/// Turns by an angle (degrees, clockwise).
class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float start_ = 0, delta_ = 0;
};

/// Turns to an angle the short way round (degrees, clockwise).
class RotateTo : public RotateBy {
public:
    static RotateTo* create(float duration, float degrees);
    void startWithTarget(Node* target) override;

private:
    float end_ = 0;
};

/// Opacity from the node's current value to a target.
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    int from_ = -1;  // the opacity to start from; -1: the node's own
    uint8_t start_ = 255, end_ = 255;
};

/// Opacity from 0 to 255.
class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
};

/// Opacity from 255 to 0.
class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
};

/// Toggles visibility `times` times over the duration; the visibility is restored at the end.
class Blink : public ActionInterval {
public:
    static Blink* create(float duration, int times);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

private:
    int times_ = 1;
    bool originalVisible_ = true;
};

/// Changes the colour by the given amounts (each channel stays within 0..255).
class TintBy : public ActionInterval {
public:
    static TintBy* create(float duration, int16_t red, int16_t green, int16_t blue);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Color3B start_;
    int16_t red_ = 0, green_ = 0, blue_ = 0;
};

/// Changes the colour to the given one.
class TintTo : public TintBy {
public:
    static TintTo* create(float duration, uint8_t red, uint8_t green, uint8_t blue);
    void startWithTarget(Node* target) override;

private:
    Color3B end_;
};

/// Does nothing for its duration.
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
};

/// The base of Sequence and Spawn: the parts they run, retained (null parts are skipped).
template <class Composite>
class ActionGroup : public ActionInterval {
public:
    /// Composite::create(a, b, c) with any number of parts; createWithList takes a list.
    template <class... Parts>
    static Composite* create(FiniteTimeAction* first, Parts*... rest) {
        return Composite::createWithList({first, static_cast<FiniteTimeAction*>(rest)...});
    }

protected:
    /// Takes the non-null `parts`, in order.
    void adopt(const std::vector<FiniteTimeAction*>& parts) {
        for (FiniteTimeAction* part : parts) {
            if (part) parts_.emplace_back(part);
        }
    }

    std::vector<RefPtr<FiniteTimeAction>> parts_;
};

/// Runs its parts one after another. When one frame covers several parts, every part (and every
/// call-function) runs in order and each finishes exactly at its end value. It reads its parts'
/// durations each time it starts, so a kept sequence can run again with a part's length changed.
class Sequence : public ActionGroup<Sequence> {
public:
    static Sequence* createWithList(const std::vector<FiniteTimeAction*>& parts);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    /// Sets the parts' end times and the whole duration from the parts' durations.
    void measure();

    std::vector<float> ends_;  // each part's end time from the start
    std::size_t current_ = 0;  // first part not finished
    bool currentStarted_ = false;
};

/// Runs its parts together; it lasts as long as the longest.
class Spawn : public ActionGroup<Spawn> {
public:
    static Spawn* createWithList(const std::vector<FiniteTimeAction*>& parts);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    std::vector<bool> finished_;
};

/// Runs `inner` `times` times in a row.
class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* inner, unsigned times);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    RefPtr<FiniteTimeAction> inner_;
    unsigned times_ = 1;
    unsigned completed_ = 0;
    bool innerStarted_ = false;
};

/// Runs `inner` again and again until stopped.
class RepeatForever : public ActionInterval {
public:
    static RepeatForever* create(ActionInterval* inner);

    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override { return false; }

private:
    RefPtr<ActionInterval> inner_;
};

}  // namespace engine
