/*
 * Checks when scheduled calls run, in what order and with which dt. The fixture runs an empty
 * scene, probe() hangs recording nodes into it, and each rig step plays one frame of 1/60 s. The
 * nodes turn each call into a short text, and the tests compare whole lists of these, so a
 * missing, extra or late call shows up as well as a wrong one. Hooks on the nodes let a test
 * change the schedule from inside a call that is running.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/core/Layer.h"
#include "engine/core/Node.h"
#include "engine/core/Scheduler.h"
#include "support/HeadlessRig.h"

namespace {

// A node whose selectors record (name, dt), into its own list and a shared journal when given,
// and can change their own scheduling.
struct Probe : engine::Node {
    // Recorded before the hook runs, so the call appears even when the hook unschedules or removes
    // the node.
    void update(float dt) override {
        record("update", dt);
        if (onUpdate) onUpdate(this);
    }
    void tick(float dt) {
        record("tick", dt);
        if (onTick) onTick(this);
    }
    void tock(float dt) { record("tock", dt); }
    // "tick p 30": selector, node, dt in tenths of a 1/60 s frame.
    void record(const char* what, float dt) {
        // Adding a half before the cut to int rounds to the nearest tenth: one frame of 1/60 s
        // gives 10 and 0.05 s gives 30, despite small errors in the sums.
        calls.push_back(std::string(what).append(" ").append(name).append(" ").append(
            std::to_string(int(dt * 600 + 0.5f))));
        if (journal) journal->push_back(calls.back());
    }

    std::string name;
    std::vector<std::string> calls;
    // Not owned. Several nodes can share one list, which shows their order relative to each other;
    // calls shows only a node's own.
    std::vector<std::string>* journal = nullptr;
    std::function<void(Probe*)> onTick;
    std::function<void(Probe*)> onUpdate;
};

// A layer that runs `onTouch` when a finger goes down on it.
struct TouchProbe : engine::Layer {
    bool init() override {
        if (!Layer::init()) return false;
        setTouchEnabled(true);
        return true;
    }
    bool touchBegan(engine::Touch*) override {
        onTouch();
        return true;
    }
    std::function<void()> onTouch;
};

// The scene keeps the node alive after the pool is drained, so the plain pointer stays good while
// the node is in the tree.
Probe* probe(HeadlessRig& rig, const char* name) {
    auto* p = engine::create<Probe>();
    p->name = std::string(name);
    rig.runningScene()->addChild(p);
    return p;
}

class SchedulerTest : public testing::Test {
protected:
    void SetUp() override { rig.runScene(engine::Scene::create()); }
    HeadlessRig rig;
};

TEST_F(SchedulerTest, IntervalSelectorsGetTheTimeSinceTheirLastCall) {
    Probe* p = probe(rig, "p");
    p->schedule(&Probe::tick, 0.05f);  // every third frame at 60 fps (dt in tenths of frames)
    // The calls come on frames 3 and 6, each with the time of three frames; frame 7 is too early
    // for another.
    rig.step(7);
    EXPECT_EQ(p->calls, (std::vector<std::string>{"tick p 30", "tick p 30"}));
}

TEST_F(SchedulerTest, UpdatesRunByPriorityThenArrivalBeforeSelectors) {
    std::vector<std::string> order;
    Probe* a = probe(rig, "a");
    Probe* b = probe(rig, "b");
    Probe* c = probe(rig, "c");
    Probe* d = probe(rig, "d");
    for (Probe* p : {a, b, c, d}) p->journal = &order;
    // Scheduled before any update, yet expected after all of them: selectors form a later group,
    // whatever the order of scheduling.
    a->schedule(&Probe::tick, 0);
    // Lower priorities run first, so the -1 of b comes before the 0 of a and d, and c with 5 comes
    // last.
    c->scheduleUpdateWithPriority(5);
    b->scheduleUpdateWithPriority(-1);
    a->scheduleUpdate();
    d->scheduleUpdate();  // same priority as a, later: after it
    rig.director().scheduler().schedule(c, &Probe::tock, 0.0f);
    rig.step();
    EXPECT_EQ(order, (std::vector<std::string>{"update b 10", "update a 10", "update d 10",
                                               "update c 10", "tick a 10", "tock c 10"}));
}

TEST_F(SchedulerTest, SelectorCanUnscheduleAndRescheduleItselfWhileRunning) {
    Probe* p = probe(rig, "p");
    int calls = 0;
    p->onTick = [&calls](Probe* self) {
        if (++calls == 2) {
            self->unschedule(&Probe::tick);
            // The second call, on frame 2, makes this new entry. It collects frames 3, 4 and 5 and
            // fires on frame 5 with 30, so six frames give three calls.
            self->schedule(&Probe::tick, 0.05f);  // a fresh entry: waits its whole interval
        }
    };
    p->schedule(&Probe::tick, 0);
    rig.step(6);
    EXPECT_EQ(p->calls, (std::vector<std::string>{"tick p 10", "tick p 10", "tick p 30"}));
    EXPECT_EQ(rig.director().scheduler().entryCount(), 1u);
}

TEST_F(SchedulerTest, SelectorCanChangeItsOwnIntervalWhileRunning) {
    Probe* p = probe(rig, "p");
    // Runs on each call, so the interval is also set again while it is already 0.05. The calls
    // come on frames 1, 4 and 7, so setting it again must not lose or add time.
    p->onTick = [](Probe* self) { self->schedule(&Probe::tick, 0.05f); };
    p->schedule(&Probe::tick, 0);
    rig.step(7);
    EXPECT_EQ(p->calls, (std::vector<std::string>{"tick p 10", "tick p 30", "tick p 30"}));
}

TEST_F(SchedulerTest, SchedulingAgainKeepsOneEntryWithTheNewInterval) {
    Probe* p = probe(rig, "p");
    p->schedule(&Probe::tick, 0);
    // The second request replaces the interval; a second entry beside the first would add calls
    // with 10 on every frame.
    p->schedule(&Probe::tick, 0.05f);
    rig.step(3);
    EXPECT_EQ(p->calls, (std::vector<std::string>{"tick p 30"}));
    EXPECT_EQ(rig.director().scheduler().entryCount(), 1u);
}

// Whatever code schedules work during a frame (a selector, an update, an action's callback, a
// touch handler), that work first runs on the next frame, with that frame's dt.
TEST_F(SchedulerTest, WorkScheduledDuringAFrameFirstRunsOnTheNextFromEveryOrigin) {
    // These run at different points of a frame, so for some of them the turn of q's update,
    // selector or action may still lie ahead in the same frame. That is where a call could slip in
    // too early.
    enum Origin { kSelector, kUpdate, kActionCallback, kTouch };
    for (Origin origin : {kSelector, kUpdate, kActionCallback, kTouch}) {
        SCOPED_TRACE(origin);
        rig.runScene(engine::Scene::create());
        Probe* p = probe(rig, "p");
        Probe* q = probe(rig, "q");
        // Callbacks hold copies, never references to this round's locals: a callback of an
        // earlier round's scene that runs late touches nothing out of scope.
        auto scheduled = std::make_shared<bool>(false);
        auto scheduleOnQ = [q, scheduled] {
            // Lets only the first call through. The selector and update of p fire again in the
            // second step, and without this they would start a second move on q.
            if (std::exchange(*scheduled, true)) return;
            q->schedule(&Probe::tick, 0);
            q->scheduleUpdate();
            q->runAction(engine::MoveBy::create(1.0f, {60, 0}));
        };
        switch (origin) {
            case kSelector:
                p->onTick = [scheduleOnQ](Probe*) { scheduleOnQ(); };
                p->schedule(&Probe::tick, 0);
                rig.step();
                break;
            case kUpdate:
                p->onUpdate = [scheduleOnQ](Probe*) { scheduleOnQ(); };
                p->scheduleUpdate();
                rig.step();
                break;
            case kActionCallback:
                p->runAction(engine::CallFunc::create(scheduleOnQ));
                rig.step();
                break;
            case kTouch: {
                auto* layer = engine::create<TouchProbe>();
                layer->onTouch = scheduleOnQ;
                rig.runningScene()->addChild(layer);
                rig.step();
                // Steps a frame by itself, so unlike the other cases it needs no step after it.
                rig.touchDown({10, 10});  // handled at the start of the frame it steps
                break;
            }
        }
        // Makes sure the origin really fired; otherwise the empty list checked next would prove
        // nothing.
        ASSERT_TRUE(*scheduled);
        EXPECT_TRUE(q->calls.empty());
        EXPECT_EQ(q->position().x, 0.0f) << "the action has not stepped";
        rig.step();
        EXPECT_EQ(q->calls, (std::vector<std::string>{"update q 10", "tick q 10"}));
        // 60 points in one second is 1 point for each frame. A result of 2 would mean the action
        // had also stepped in the frame that started it.
        EXPECT_NEAR(q->position().x, 1.0f, 1e-4) << "one frame of the move";
    }
}

TEST_F(SchedulerTest, RepeatAndDelayLimitTheCalls) {
    Probe* p = probe(rig, "p");
    // Two repeats make three calls: the delay ends on frame 3, and the others follow on frames 4
    // and 5. The single tock falls due on frame 2 and so comes first. Ten frames leave room for a
    // surplus call to show.
    p->schedule(&Probe::tick, 1.0f / 60, 2, 0.05f);  // after 3 frames, then twice more
    p->scheduleOnce(&Probe::tock, 2.0f / 60);
    rig.step(10);
    EXPECT_EQ(p->calls,
              (std::vector<std::string>{"tock p 20", "tick p 30", "tick p 10", "tick p 10"}));
    EXPECT_FALSE(p->isScheduled(&Probe::tick));
}

TEST_F(SchedulerTest, EachPausedTargetWaitsUntilItIsResumed) {
    std::vector<Probe*> probes;
    for (const char* name : {"a", "b", "c", "d", "e", "f"}) {
        Probe* p = probe(rig, name);
        p->scheduleUpdate();
        p->runAction(engine::RotateBy::create(1.0f, 60.0f));
        p->pauseSchedulerAndActions();
        probes.push_back(p);
    }
    probes[2]->pauseSchedulerAndActions();  // paused twice: one resume lets it go
    // Resumed in a different order from the pausing, and from the last, a middle and the first
    // place, so removing one paused target must not disturb the others.
    for (int i : {5, 2, 0}) probes[i]->resumeSchedulerAndActions();
    rig.step(6);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(probes[i]->name);
        const bool resumed = i == 0 || i == 2 || i == 5;
        EXPECT_EQ(probes[i]->calls.size(), resumed ? 6u : 0u);
        // 60 degrees in one second is 1 degree for each frame, so six frames give 6. This shows
        // that actions wait along with the updates.
        EXPECT_NEAR(probes[i]->rotation(), resumed ? 6.0f : 0.0f, 1e-3);
    }
}

TEST_F(SchedulerTest, PausedTargetsAndNodesOutsideTheTreeWait) {
    Probe* p = probe(rig, "p");
    p->scheduleUpdate();
    p->pauseSchedulerAndActions();
    rig.step(2);
    p->resumeSchedulerAndActions();
    rig.step();
    // One call, not three: the frames missed while paused are not made up afterwards.
    EXPECT_EQ(p->calls.size(), 1u);

    engine::RefPtr<Probe> loose(engine::create<Probe>());  // held while outside the tree
    loose->name = std::string("loose");
    loose->schedule(&Probe::tick, 0);
    rig.step(2);
    EXPECT_TRUE(loose->calls.empty());
    rig.runningScene()->addChild(loose.get());
    rig.step();
    // The dt is 10, not 30, so the two frames spent outside the tree do not count towards it.
    EXPECT_EQ(loose->calls, (std::vector<std::string>{"tick loose 10"}));
}

TEST_F(SchedulerTest, NodeRemovingItselfFromItsSelectorIsSafe) {
    Probe* p = probe(rig, "p");
    p->onTick = [](Probe* self) {
        self->removeFromParent();  // the last reference: freed after the call returns
        self->calls.push_back("still here");
    };
    p->schedule(&Probe::tick, 0);
    // Scheduled after p, so its turn follows the removal in the first frame. Two calls in two
    // frames show that the removal skipped nobody.
    Probe* q = probe(rig, "q");
    q->schedule(&Probe::tick, 0);
    rig.step(2);
    EXPECT_EQ(q->calls.size(), 2u);
    EXPECT_EQ(rig.runningScene()->childrenCount(), 1u);
}

TEST_F(SchedulerTest, UnscheduleAllStopsEverythingOfOneTarget) {
    Probe* p = probe(rig, "p");
    Probe* q = probe(rig, "q");
    p->scheduleUpdate();
    p->schedule(&Probe::tick, 0);
    q->schedule(&Probe::tick, 0);
    // Stops the update and the interval selector together, while q, scheduled on the same
    // selector, must keep its entry.
    p->unscheduleAllSelectors();
    rig.step();
    EXPECT_TRUE(p->calls.empty());
    EXPECT_EQ(q->calls.size(), 1u);
}

}  // namespace
