// Action: something a node does over time. The action manager steps running actions once per
// frame with the frame's dt; interval actions map the elapsed share of their duration to
// update(t) with t from 0 to 1, instant actions do their work in one step.
#pragma once

#include "engine/core/Ref.h"

namespace engine {

class Node;

class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    /// Binds the action to `target` and records its start values.
    virtual void startWithTarget(Node* target);
    /// Ends the action (finished or stopped early); the target is forgotten.
    virtual void stop();
    /// True once the action has nothing left to do.
    virtual bool isDone() const { return true; }
    /// Advances by dt seconds; called once per frame by the action manager.
    virtual void step(float dt);
    /// Applies progress t (0 at the start, 1 at the end; eases may overshoot).
    virtual void update(float t);

    /// The node the action runs on while it runs, else null.
    Node* target() const { return target_; }
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Node* target_ = nullptr;

private:
    int tag_ = kInvalidTag;
};

/// An action with a known duration in seconds (0 for instant actions).
class FiniteTimeAction : public Action {
public:
    float duration() const { return duration_; }
    void setDuration(float seconds) { duration_ = seconds; }

protected:
    float duration_ = 0.0f;
};

/// Does its work at once: step() calls update(1).
class ActionInstant : public FiniteTimeAction {
public:
    void step(float dt) override;
    bool isDone() const override { return true; }
};

/// Runs for duration() seconds; the first step already counts its dt.
class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;

    /// Seconds run so far.
    float elapsed() const { return static_cast<float>(elapsed_); }

protected:
    /// Sets the duration (negative counts as 0).
    void initWithDuration(float seconds);

private:
    double elapsed_ = 0.0;
};

}  // namespace engine
