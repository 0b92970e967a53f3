// ActionManager: steps every running action once per frame, in the order they were started.
// It owns the actions it runs; a target is retained only while one of its actions steps, and a
// node's destructor drops its actions, so nothing here keeps a removed node alive. An action
// started during a frame first steps on the next one. Removal during update() is deferred to
// the end of the step, so stopping actions, removing nodes or replacing the scene from inside
// an action's callback is safe.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/FrameCounter.h"
#include "engine/core/TargetSet.h"

namespace engine {

class Action;
class Node;

class ActionManager {
public:
    /// Starts `action` on `target` (startWithTarget at once); a paused target's action waits.
    void addAction(Action* action, Node* target, bool paused);
    /// Stops one running action.
    void removeAction(Action* action);
    /// Stops the first running action of `target` with `tag`.
    void removeActionByTag(int tag, Node* target);
    /// Stops every action of `target`; safe from inside one of its callbacks.
    void removeAllActionsFromTarget(Node* target);
    /// Drops the actions of a target being destroyed, without calling into them.
    void forgetTarget(Node* target);
    /// Stops every action of every target.
    void removeAllActions();

    /// The first running action of `target` with `tag`, or null.
    Action* getActionByTag(int tag, const Node* target) const;
    /// How many actions of `target` are running (paused ones included).
    int numberOfRunningActionsInTarget(const Node* target) const;
    /// True while any action steps (one that is not paused).
    bool hasStepping() const;

    /// Holds the actions of `target` (also those added later) until resumeTarget.
    void pauseTarget(Node* target);
    /// Lets the actions of `target` run again.
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    /// Opens a frame: actions started from now on first step in the next one.
    void beginFrame() { frames_.begin(); }
    /// Ends the frame opened by beginFrame().
    void endFrame() { frames_.end(); }
    /// Steps every running action started before this frame by dt seconds (a frame of its own
    /// when none is open); finished actions are removed after the step.
    void update(float dt);

private:
    struct Entry {
        Node* target;
        Action* action;
        uint64_t frame;  // the frame it was started in; it first steps in a later one
        bool paused;
        bool dead;
    };

    void kill(Entry& entry, bool stopAction);
    void compact();

    std::vector<Entry> entries_;      // arrival order; dead entries are compacted after a step
    std::vector<Action*> releasing_;  // reused by compact() so a step allocates nothing
    TargetSet pausedTargets_;
    FrameCounter frames_;
    bool updating_ = false;
    bool needsCompact_ = false;
    bool compacting_ = false;
};

}  // namespace engine
