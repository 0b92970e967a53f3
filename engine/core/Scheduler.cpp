/*
 * Keeps per-frame updates sorted by priority and timed selectors in arrival order, and runs both
 * from update(). While the lists are walked, removal only marks an entry dead and new updates go
 * to a waiting list; compact() settles both once the walk is over. An entry's paused flag mirrors
 * whether its target is in pausedTargets_, so the two change together. Entries hold plain pointers
 * and retain a target only during its call, so a target must be unscheduled before it is freed.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>
#include <limits>

namespace engine {

namespace {
// Intervals are met within this tolerance, so 30 frames of 1/60 s make half a second.
constexpr double kIntervalTolerance = 1e-6;
}  // namespace

// A target already paused stays paused whatever the caller passes. Passing true pauses the whole
// target, its older entries included.
bool Scheduler::pausedFor(Ref* target, bool paused) {
    if (pausedTargets_.contains(target)) return true;
    if (paused) pauseTarget(target);
    return paused;
}

Scheduler::Entry* Scheduler::findSelector(const Ref* target, Selector selector) {
    for (Entry& e : selectors_) {
        if (!e.dead && e.target == target && e.selector == selector) return &e;
    }
    return nullptr;
}

void Scheduler::schedule(Ref* target, Selector selector, float interval, bool paused,
                         unsigned repeat, float delay) {
    if (Entry* existing = findSelector(target, selector)) {
        // Only the interval changes: the elapsed time, any remaining delay and the repeat count
        // carry on.
        existing->interval = std::max(0.0f, interval);
        return;
    }
    Entry e;
    e.target = target;
    e.selector = selector;
    e.interval = std::max(0.0f, interval);
    e.delay = std::max(0.0f, delay);
    e.repeatsLeft = repeat;
    e.frame = frames_.stamp();
    e.paused = pausedFor(target, paused);
    selectors_.push_back(e);
}

void Scheduler::unschedule(Ref* target, Selector selector) {
    if (Entry* e = findSelector(target, selector)) {
        e->dead = true;
        needsCompact_ = true;
    }
    if (!updating_) compact();
}

bool Scheduler::isScheduled(const Ref* target, Selector selector) const {
    return const_cast<Scheduler*>(this)->findSelector(target, selector) != nullptr;
}

void Scheduler::scheduleUpdate(Ref* target, Selector update, int priority, bool paused) {
    auto sameTarget = [target](const Entry& e) { return !e.dead && e.target == target; };
    auto it = std::find_if(updates_.begin(), updates_.end(), sameTarget);
    if (it != updates_.end() && it->priority == priority) return;
    // An update already waiting is kept as it is, even when this call names another priority.
    if (std::any_of(pendingUpdates_.begin(), pendingUpdates_.end(), sameTarget)) return;
    if (it != updates_.end()) {
        it->dead = true;
        needsCompact_ = true;
    }
    Entry e;
    e.target = target;
    e.selector = update;
    e.priority = priority;
    e.isUpdate = true;
    e.frame = frames_.stamp();
    e.paused = pausedFor(target, paused);
    if (updating_) {
        pendingUpdates_.push_back(e);
        return;
    }
    compact();
    // Goes behind its equals: with priorities 0, 0, 5, a new 0 lands at index 2 and runs after the
    // two older ones.
    auto at = std::upper_bound(updates_.begin(), updates_.end(), priority,
                               [](int p, const Entry& x) { return p < x.priority; });
    updates_.insert(at, e);
}

void Scheduler::unscheduleUpdate(Ref* target) {
    for (Entry& e : updates_) {
        if (e.target == target && !e.dead) e.dead = needsCompact_ = true;
    }
    // Callbacks are never run from the waiting list, so its entries can be erased at once instead
    // of being marked.
    std::erase_if(pendingUpdates_, [target](const Entry& e) { return e.target == target; });
    if (!updating_) compact();
}

void Scheduler::unscheduleAll(Ref* target) {
    unscheduleUpdate(target);
    for (Entry& e : selectors_) {
        if (e.target == target && !e.dead) e.dead = needsCompact_ = true;
    }
    // The pause is forgotten too, so what the target schedules later runs unless it is scheduled
    // as paused.
    pausedTargets_.erase(target);
    if (!updating_) compact();
}

void Scheduler::unscheduleAll() {
    // Marked rather than cleared, because the call may come from a running selector whose loop
    // still indexes these lists.
    for (Entry& e : updates_) e.dead = true;
    for (Entry& e : selectors_) e.dead = true;
    pendingUpdates_.clear();
    pausedTargets_.clear();
    needsCompact_ = true;
    if (!updating_) compact();
}

void Scheduler::pauseTarget(Ref* target) {
    pausedTargets_.insert(target);
    for (auto* list : {&updates_, &selectors_, &pendingUpdates_}) {
        for (Entry& e : *list) {
            if (e.target == target) e.paused = true;
        }
    }
}

void Scheduler::resumeTarget(Ref* target) {
    if (!pausedTargets_.erase(target)) return;
    for (auto* list : {&updates_, &selectors_, &pendingUpdates_}) {
        for (Entry& e : *list) {
            if (e.target == target) e.paused = false;
        }
    }
}

bool Scheduler::isTargetPaused(const Ref* target) const {
    return pausedTargets_.contains(target);
}

std::size_t Scheduler::entryCount() const {
    auto live = [](const Entry& e) { return !e.dead; };
    return std::count_if(updates_.begin(), updates_.end(), live) +
           std::count_if(selectors_.begin(), selectors_.end(), live) + pendingUpdates_.size();
}

double Scheduler::secondsUntilNextCall() const {
    if (!pendingUpdates_.empty()) return 0.0;
    for (const Entry& e : updates_) {
        if (!e.dead && !e.paused) return 0.0;
    }
    double soonest = std::numeric_limits<double>::infinity();
    for (const Entry& e : selectors_) {
        if (e.dead || e.paused) continue;
        // A remaining delay stands in for the interval until the first call. An interval of 1 s
        // with 0.3 s elapsed leaves 0.7 s; an interval of 0 gives 0.
        const double due = e.delay > 0.0 ? e.delay : e.interval;
        soonest = std::min(soonest, std::max(0.0, due - e.elapsed));
    }
    return soonest;
}

// Calls nothing itself; the next update() finds the time in elapsed. A 1 s interval with 0.3 s
// elapsed and 0.5 s idle is then due in 0.2 s.
void Scheduler::addIdleTime(double seconds) {
    for (Entry& e : selectors_) {
        if (!e.dead && !e.paused) e.elapsed += seconds;
    }
}

void Scheduler::update(float dt) {
    // A frame opened by beginFrame() is left open here, for endFrame() to close.
    const bool ownFrame = !frames_.isOpen();
    frames_.begin();
    updating_ = true;
    runUpdates(dt);
    runSelectors(dt);
    updating_ = false;
    compact();
    if (ownFrame) frames_.end();
}

void Scheduler::runUpdates(float dt) {
    const std::size_t count = updates_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // The reference stays valid across the call: while updating_ is set, updates_ neither
        // grows nor gets compacted.
        const Entry& e = updates_[i];
        if (e.dead || e.paused || !frames_.runsNow(e.frame)) continue;
        RefPtr<Ref> target(e.target);  // it may remove itself from its tree while it runs
        (target.get()->*e.selector)(dt);
    }
}

void Scheduler::runSelectors(float dt) {
    // Selectors added by a call land beyond this count, so this pass does not visit them.
    const std::size_t count = selectors_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Entry* e = &selectors_[i];
        if (e->dead || e->paused || !frames_.runsNow(e->frame)) continue;
        e->elapsed += dt;
        const double due = e->delay > 0.0 ? e->delay : e->interval;
        if (e->elapsed + kIntervalTolerance < due) continue;
        const float sinceLast = static_cast<float>(e->elapsed);
        // Overshoot is passed to the selector, not carried over: at 0.2 s a frame, a 0.5 s
        // interval fires at 0.6 s, receives 0.6 and starts again from 0.
        e->elapsed = 0.0;
        e->delay = 0.0;
        // A repeat of 2 gives three calls: they find the count at 2, 1 and 0, and the one at 0 is
        // the last.
        const bool last = e->repeatsLeft == 0;
        if (!last && e->repeatsLeft != kRepeatForever) --e->repeatsLeft;
        RefPtr<Ref> target(e->target);
        Selector selector = e->selector;
        // Marked before the call so the selector can schedule itself again: findSelector() skips
        // dead entries, and a fresh one is added.
        if (last) e->dead = needsCompact_ = true;
        (target.get()->*selector)(sinceLast);  // may grow selectors_: no references held across it
    }
}

void Scheduler::compact() {
    if (needsCompact_) {
        std::erase_if(updates_, [](const Entry& e) { return e.dead; });
        std::erase_if(selectors_, [](const Entry& e) { return e.dead; });
        needsCompact_ = false;
    }
    // Merged in arrival order, each behind its equals, which gives the same order as scheduling
    // outside a frame.
    for (const Entry& e : pendingUpdates_) {
        auto at = std::upper_bound(updates_.begin(), updates_.end(), e.priority,
                                   [](int p, const Entry& x) { return p < x.priority; });
        updates_.insert(at, e);
    }
    pendingUpdates_.clear();
}

}  // namespace engine
