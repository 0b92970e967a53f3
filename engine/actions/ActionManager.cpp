/*
 * Keeps one list of running actions, each retained from when it is added until its entry is swept
 * out. Removal marks the entry dead, and stops the action unless its target is being forgotten;
 * compact() then erases dead entries and drops the references. While update() walks the list that
 * sweep waits, so callbacks may add or remove actions without shifting the entries being stepped.
 * Pausing is held per target, so it also covers actions added later.
 */
#include "engine/actions/ActionManager.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Ref.h"

namespace engine {

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    for (const Entry& e : entries_) {
        if (e.action == action && !e.dead) {
            log("ActionManager: an action runs only once at a time; not started again");
            return;
        }
    }
    action->retain();
    if (paused) pausedTargets_.insert(target);
    entries_.push_back({target, action, frames_.stamp(), pausedTargets_.contains(target), false});
    // Comes last, so a start that calls back into the manager finds the action already listed.
    action->startWithTarget(target);
}

void ActionManager::kill(Entry& entry, bool stopAction) {
    if (entry.dead) return;
    // Marked before stop() runs, so a nested removal skips this entry. stop() may also grow the
    // list and leave the reference dangling, so nothing may touch the entry after it.
    entry.dead = true;
    needsCompact_ = true;
    if (stopAction) entry.action->stop();
}

void ActionManager::removeAction(Action* action) {
    for (Entry& e : entries_) {
        if (e.action == action && !e.dead) {
            kill(e, true);
            break;
        }
    }
    if (!updating_) compact();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    for (Entry& e : entries_) {
        if (!e.dead && e.target == target && e.action->tag() == tag) {
            kill(e, true);
            break;
        }
    }
    if (!updating_) compact();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    // Index loop: an action's stop() may start others, which grows the list.
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].target == target) kill(entries_[i], true);
    }
    if (!updating_) compact();
}

void ActionManager::forgetTarget(Node* target) {
    for (Entry& e : entries_) {
        // No stop() here: the actions end without running code against a target that is going
        // away.
        if (e.target == target) kill(e, false);
    }
    pausedTargets_.erase(target);
    if (!updating_) compact();
}

void ActionManager::removeAllActions() {
    // The size is read again each pass, so actions started by a stop() are killed too.
    for (std::size_t i = 0; i < entries_.size(); ++i) kill(entries_[i], true);
    pausedTargets_.clear();
    if (!updating_) compact();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    for (const Entry& e : entries_) {
        if (!e.dead && e.target == target && e.action->tag() == tag) return e.action;
    }
    return nullptr;
}

int ActionManager::numberOfRunningActionsInTarget(const Node* target) const {
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [target](auto& e) {
        return !e.dead && e.target == target;
    }));
}

bool ActionManager::hasStepping() const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [](const Entry& e) { return !e.dead && !e.paused; });
}

void ActionManager::pauseTarget(Node* target) {
    pausedTargets_.insert(target);
    for (Entry& e : entries_) {
        if (e.target == target) e.paused = true;
    }
}

void ActionManager::resumeTarget(Node* target) {
    if (!pausedTargets_.erase(target)) return;
    for (Entry& e : entries_) {
        if (e.target == target) e.paused = false;
    }
}

bool ActionManager::isTargetPaused(const Node* target) const {
    return pausedTargets_.contains(target);
}

void ActionManager::update(float dt) {
    // Only a frame opened here is closed here; one already open is left to whoever opened it.
    const bool ownFrame = !frames_.isOpen();
    frames_.begin();
    updating_ = true;
    const std::size_t count = entries_.size();  // actions started during the step wait a frame
    for (std::size_t i = 0; i < count; ++i) {
        if (entries_[i].dead || entries_[i].paused || !frames_.runsNow(entries_[i].frame)) {
            continue;
        }
        RefPtr<Node> target(entries_[i].target);  // a callback may remove it from its tree
        Action* action = entries_[i].action;
        action->step(dt);
        // The entry is looked up afresh because step() may have reallocated the list. If the step
        // removed its own action, the entry is already dead and stop() is not called twice.
        if (!entries_[i].dead && action->isDone()) kill(entries_[i], true);
    }
    updating_ = false;
    compact();
    if (ownFrame) frames_.end();
}

void ActionManager::compact() {
    if (compacting_) return;  // a release below re-entered; the loop picks its changes up
    compacting_ = true;
    // Dead entries leave the list before their actions are released. A release that kills further
    // entries sets the flag again, which brings another pass.
    while (needsCompact_) {
        needsCompact_ = false;
        for (const Entry& e : entries_) {
            if (e.dead) releasing_.push_back(e.action);
        }
        std::erase_if(entries_, [](const Entry& e) { return e.dead; });
        // Releasing may free nodes whose destructors call back in here: the list is consistent.
        for (Action* action : releasing_) action->release();
        releasing_.clear();
    }
    compacting_ = false;
}

}  // namespace engine
