// Scheduler: runs per-frame updates and timed selectors for any target, in a fixed order.
// Time comes only from the dt handed to update(); nothing here reads a clock, so a run of
// N frames with the same inputs is exactly repeatable. Updates run first (by priority, then
// arrival), then selectors (by arrival). Anything scheduled during a frame, from whatever code,
// first runs on the next one; a frame is opened by beginFrame() (the director does so before
// the frame's input) or by update() itself.
#pragma once

#include <climits>
#include <cstdint>
#include <vector>

#include "engine/core/FrameCounter.h"
#include "engine/core/Ref.h"
#include "engine/core/TargetSet.h"

namespace engine {

class Scheduler {
public:
    using Selector = void (Ref::*)(float);
    static constexpr unsigned kRepeatForever = UINT_MAX;

    /// Turns a member function of any Ref subclass into a selector.
    template <class T>
    static Selector selector(void (T::*method)(float)) {
        return static_cast<Selector>(method);
    }

    /// Calls `selector` on `target` every `interval` seconds (0: every frame) with the time
    /// since its last call; `repeat` more calls after the first (kRepeatForever: no end), the
    /// first after `delay` seconds. Scheduling it again keeps one entry with the new interval.
    void schedule(Ref* target, Selector selector, float interval, bool paused,
                  unsigned repeat = kRepeatForever, float delay = 0.0f);
    /// Typed form: schedule(this, &MyLayer::tick, 0.5f).
    template <class T, class M>
    void schedule(T* target, void (M::*method)(float), float interval, bool paused = false) {
        schedule(static_cast<Ref*>(target), selector(method), interval, paused);
    }
    /// Stops one selector of `target`; safe from inside that selector.
    void unschedule(Ref* target, Selector selector);
    /// True when `selector` is scheduled on `target`.
    bool isScheduled(const Ref* target, Selector selector) const;

    /// Calls `update` (the target's update(float)) every frame; lower priority runs first.
    void scheduleUpdate(Ref* target, Selector update, int priority, bool paused);
    /// Typed form: scheduleUpdate(node, 0, false) calls node->update(dt) every frame.
    template <class T>
    void scheduleUpdate(T* target, int priority, bool paused) {
        scheduleUpdate(target, selector(&T::update), priority, paused);
    }
    /// Stops the per-frame update of `target`.
    void unscheduleUpdate(Ref* target);

    /// Stops every selector and the update of `target`.
    void unscheduleAll(Ref* target);
    /// Stops everything scheduled, for every target.
    void unscheduleAll();

    /// Holds every selector and the update of `target` (also those scheduled later).
    void pauseTarget(Ref* target);
    /// Lets the selectors and the update of `target` run again.
    void resumeTarget(Ref* target);
    /// True when `target` is paused.
    bool isTargetPaused(const Ref* target) const;

    /// Opens a frame: what is scheduled from now on waits for the next one.
    void beginFrame() { frames_.begin(); }
    /// Ends the frame opened by beginFrame().
    void endFrame() { frames_.end(); }
    /// Runs the updates and selectors due in this frame by dt seconds (a frame of its own when
    /// none is open).
    void update(float dt);

    /// Number of live entries (selectors and updates) of all targets.
    std::size_t entryCount() const;
    /// Seconds until the next call falls due: 0 while an update or an every-frame selector
    /// runs, the nearest interval selector's remaining wait otherwise, infinity with nothing
    /// scheduled (paused targets do not count).
    double secondsUntilNextCall() const;
    /// Counts `seconds` that passed without a frame towards every interval selector, so a
    /// window that slept keeps their times.
    void addIdleTime(double seconds);

private:
    struct Entry {
        Ref* target = nullptr;
        Selector selector = nullptr;
        double interval = 0.0;
        double delay = 0.0;
        double elapsed = 0.0;
        unsigned repeatsLeft = kRepeatForever;
        uint64_t frame = 0;  // the frame it was scheduled in; it first runs in a later one
        int priority = 0;
        bool isUpdate = false;
        bool paused = false;
        bool dead = false;
    };

    Entry* findSelector(const Ref* target, Selector selector);
    bool pausedFor(Ref* target, bool paused);
    void runUpdates(float dt);
    void runSelectors(float dt);
    void compact();

    std::vector<Entry> updates_;         // sorted by priority, then arrival
    std::vector<Entry> selectors_;       // in arrival order
    std::vector<Entry> pendingUpdates_;  // scheduled while updates run
    TargetSet pausedTargets_;
    FrameCounter frames_;
    bool updating_ = false;
    bool needsCompact_ = false;
};

}  // namespace engine
