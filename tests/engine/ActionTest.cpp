/*
 * Runs actions on a node in a headless rig, frame by frame, and checks what they leave behind. A
 * test starts an action, steps a counted number of 1/60 s frames, then reads the node's
 * properties, its count of running actions or a log filled by callbacks. Frame counts follow from
 * the durations: 0.1 s is 6 frames and 0.2 s is 12, so the half-way state can be checked as well
 * as the end. Later tests derive their own action types, tear down nodes and scenes from
 * callbacks, and restart actions kept by reference.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "support/HeadlessRig.h"

using namespace engine;

namespace {

// Gives each test its own rig with an empty running scene and one node in it. The scene keeps the
// node alive and `node` is a plain pointer, so a test that removes the node and still reads it has
// to hold a reference of its own.
class ActionTest : public testing::Test {
protected:
    void SetUp() override {
        rig.runScene(Scene::create());
        node = Node::create();
        rig.runningScene()->addChild(node);
    }
    HeadlessRig rig;
    Node* node = nullptr;
};

TEST_F(ActionTest, IntervalActionsEndExactlyAtTheirTargets) {
    struct Case {
        const char* name;
        std::function<Action*()> make;
        std::function<void(Node*)> check;
    };
    // The checks count from the start values set in the loop below: position (10, 10), scale 0.5,
    // rotation 30, opacity 255, white. So scale by 4 ends at 2, rotate by 450 ends at 480 without
    // wrapping, and tint by ends at (200, 255, 0), because 255 - 300 is held at 0.
    const Case cases[] = {
        {"move to",
         [] {
             return MoveTo::create(0.2f, {30, 40});
         },
         [](Node* n) {
             EXPECT_EQ(n->position(), (Point{30, 40}));
         }},
        {"move by",
         [] {
             return MoveBy::create(0.2f, {5, -5});
         },
         [](Node* n) {
             EXPECT_EQ(n->position(), (Point{15, 5}));
         }},
        {"scale to", [] { return ScaleTo::create(0.2f, 2, 3); },
         [](Node* n) {
             EXPECT_EQ(n->scaleX(), 2);
             EXPECT_EQ(n->scaleY(), 3);
         }},
        {"scale by", [] { return ScaleBy::create(0.2f, 4); },
         [](Node* n) { EXPECT_EQ(n->scaleX(), 2); }},
        {"rotate by", [] { return RotateBy::create(0.2f, 450); },
         [](Node* n) { EXPECT_EQ(n->rotation(), 480); }},
        {"rotate to short way", [] { return RotateTo::create(0.2f, -60); },
         [](Node* n) { EXPECT_NEAR(n->rotation(), -60, 1e-4); }},
        {"fade out", [] { return FadeOut::create(0.2f); },
         [](Node* n) { EXPECT_EQ(n->opacity(), 0); }},
        {"fade to", [] { return FadeTo::create(0.2f, 77); },
         [](Node* n) { EXPECT_EQ(n->opacity(), 77); }},
        {"tint to", [] { return TintTo::create(0.2f, 10, 20, 30); },
         [](Node* n) {
             EXPECT_EQ(n->color(), (Color3B{10, 20, 30}));
         }},
        {"tint by", [] { return TintBy::create(0.2f, -55, 0, -300); },
         [](Node* n) {
             EXPECT_EQ(n->color(), (Color3B{200, 255, 0}));
         }},
        {"bezier by",
         [] {
             return BezierBy::create(0.2f, {{20, 0}, {0, 50}, {20, 50}});
         },
         [](Node* n) {
             // The first point of the curve is the end offset, (10, 10) + (20, 0); the other two
             // bend the path and leave no trace in the final position.
             EXPECT_EQ(n->position(), (Point{30, 10}));
         }},
        {"blink restores", [] { return Blink::create(0.2f, 3); },
         [](Node* n) { EXPECT_TRUE(n->isVisible()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one node, so each property is put back before the next action; a
        // relative action would otherwise start from what the last case left.
        node->setPosition({10, 10});
        node->setScale(0.5f);
        node->setRotation(30);
        node->setOpacity(255);
        node->setColor({255, 255, 255});
        node->setVisible(true);
        node->runAction(c.make());
        // 0.2 s is 12 frames. Checking the count after 11 and again after 12 catches an action
        // that ends a frame early or late, which the final values alone would not show.
        rig.step(11);
        EXPECT_EQ(node->numberOfRunningActions(), 1);  // 11 of 12 frames
        rig.step();
        EXPECT_EQ(node->numberOfRunningActions(), 0);
        c.check(node);
    }
}

TEST_F(ActionTest, RotateToTurnsTheShortWayRound) {
    node->setRotation(350);
    // From 350 the target 10 is 20 degrees ahead or 340 back. The short way reaches 360 after 3 of
    // 6 frames; the long way would be at 180.
    node->runAction(RotateTo::create(0.1f, 10));
    rig.step(3);
    EXPECT_NEAR(node->rotation(), 360, 1e-3);  // half way: through 0, not back through 180
}

TEST_F(ActionTest, SequenceCoveredByOneFrameRunsEveryPartInOrder) {
    std::vector<std::string> calls;
    node->setPosition({0, 0});
    // The timed parts last 0.004 s together, less than one frame of about 0.0167 s. Each callback
    // records the node's x, which shows that the move before it was brought to its end before the
    // next part began.
    node->runAction(Sequence::create(
        MoveBy::create(0.001f, {10, 0}), CallFunc::create([&] {
            calls.push_back("a x=" + std::to_string(int(node->position().x)));
        }),
        MoveTo::create(0.002f, {50, 50}), CallFuncN::create([&](Node* n) {
            calls.push_back("b x=" + std::to_string(int(n->position().x)));
        }),
        DelayTime::create(0.001f),
        CallFuncND::create([&](Node*, void* d) { calls.push_back(static_cast<const char*>(d)); },
                           const_cast<char*>("c"))));
    rig.step();  // one 1/60 s frame covers all six parts
    EXPECT_EQ(calls, (std::vector<std::string>{"a x=10", "b x=50", "c"}));
    EXPECT_EQ(node->position(), (Point{50, 50}));
    EXPECT_EQ(node->numberOfRunningActions(), 0);
}

TEST_F(ActionTest, SequenceRunsPartsInTurnAcrossFrames) {
    node->setPosition({0, 0});
    node->runAction(Sequence::createWithList(
        {MoveBy::create(0.1f, {60, 0}), Hide::create(), MoveBy::create(0.1f, {0, 60})}));
    // Three of the first move's six frames give x = 30. Four more finish it, run the instant Hide,
    // which takes no frame of its own, and put the second move one frame in: 60 / 6 = 10.
    rig.step(3);
    EXPECT_NEAR(node->position().x, 30, 1e-3);
    EXPECT_TRUE(node->isVisible());
    rig.step(4);
    EXPECT_FALSE(node->isVisible());
    EXPECT_NEAR(node->position().y, 10, 1e-3);
    rig.step(5);
    EXPECT_EQ(node->position(), (Point{60, 60}));
}

TEST_F(ActionTest, SpawnAndRepeatCombineParts) {
    node->setPosition({0, 0});
    node->setOpacity(255);
    // The spawned parts have different lengths: the move is over after 6 frames while the fade
    // goes on to frame 12.
    node->runAction(Spawn::create(MoveBy::create(0.1f, {6, 0}), FadeTo::create(0.2f, 0)));
    int calls = 0;
    Node* other = Node::create();
    rig.runningScene()->addChild(other);
    // One round is 0.05 s, or 3 frames, so the calls fall on frames 3, 6 and 9: two by the first
    // check and three by the second. The last 6 frames show that no fourth round starts.
    other->runAction(Repeat::create(
        Sequence::create(DelayTime::create(0.05f), CallFunc::create([&] { ++calls; })), 3));
    rig.step(6);
    EXPECT_EQ(node->position(), (Point{6, 0}));
    EXPECT_EQ(calls, 2);
    rig.step(6);
    EXPECT_EQ(node->opacity(), 0);
    EXPECT_EQ(calls, 3);
    rig.step(6);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(other->numberOfRunningActions(), 0);
}

TEST_F(ActionTest, RepeatForeverCarriesTimeIntoTheNextRound) {
    node->setPosition({0, 0});
    int rounds = 0;
    // A round takes 3 frames, and Place puts the node back at 0 so that x tells how far the
    // current round is. After 31 frames one frame of the eleventh round has run, giving x = 3 / 3
    // = 1.
    node->runAction(RepeatForever::create(Sequence::create(MoveBy::create(0.05f, {3, 0}),
                                                           CallFunc::create([&] { ++rounds; }),
                                                           Place::create({0, 0}))));
    rig.step(31);  // 0.5167 s: ten whole rounds and one frame of the eleventh
    EXPECT_EQ(rounds, 10);
    EXPECT_NEAR(node->position().x, 1, 1e-3);
    EXPECT_EQ(node->numberOfRunningActions(), 1);
}

TEST_F(ActionTest, TagsFindAndStopActions) {
    Action* a = node->runAction(MoveBy::create(1, {1, 1}));
    a->setTag(7);
    node->runAction(ScaleTo::create(1, 2));
    EXPECT_EQ(node->getActionByTag(7), a);
    EXPECT_EQ(node->getActionByTag(8), nullptr);
    // Stopping by tag takes away the tagged move and leaves the untagged scale action running,
    // hence the count of 1.
    node->stopActionByTag(7);
    EXPECT_EQ(node->numberOfRunningActions(), 1);
    node->stopAllActions();
    EXPECT_EQ(node->numberOfRunningActions(), 0);
}

TEST_F(ActionTest, ActionStartedBeforeTheNodeEntersBeginsWhenItEnters) {
    RefPtr<Node> later(Node::create());  // held: outside the tree nothing else keeps it
    later->runAction(MoveBy::create(0.1f, {60, 0}));
    // Frames stepped while the node is outside the tree must not use up the action's time. After
    // it enters, 3 of 6 frames bring it to 30; lost time would have put it at 60 already.
    rig.step(3);
    EXPECT_EQ(later->position(), (Point{0, 0}));
    rig.runningScene()->addChild(later.get());
    rig.step(3);
    EXPECT_NEAR(later->position().x, 30, 1e-3);
}

TEST_F(ActionTest, RemovingTheNodeFromItsOwnCallbackIsSafe) {
    // Under AddressSanitizer this proves no freed node or action is touched afterwards.
    int after = 0;
    // The first part removes the node, and with it the sequence that is being stepped. Neither the
    // next callback nor the move may run, so `after` stays 0.
    node->runAction(Sequence::create(CallFuncN::create([](Node* n) { n->removeFromParent(); }),
                                     CallFunc::create([&] { ++after; }),
                                     MoveBy::create(0.1f, {1, 1})));
    Node* sibling = Node::create();
    rig.runningScene()->addChild(sibling);
    // This callback removes its own node along with everything else in the scene, again from
    // inside a running sequence.
    sibling->runAction(Sequence::create(DelayTime::create(0.001f), CallFunc::create([&] {
                                            rig.runningScene()->removeAllChildren();
                                        })));
    rig.step(3);
    EXPECT_EQ(after, 0);  // the sequence stopped with its node
    EXPECT_EQ(rig.runningScene()->childrenCount(), 0u);
}

TEST_F(ActionTest, StoppingActionsAndReplacingTheSceneFromACallbackIsSafe) {
    int replaced = 0;
    // The delay is shorter than a frame, so the callback runs on the first step. It stops the
    // sequence it belongs to, starts a new action on the same node and asks for another scene, all
    // before returning.
    node->runAction(Sequence::create(DelayTime::create(0.01f), CallFuncN::create([&](Node* n) {
                                         n->stopAllActions();
                                         n->runAction(MoveBy::create(0.1f, {1, 0}));
                                         rig.director().replaceScene(Scene::create());
                                         ++replaced;
                                     }),
                                     CallFunc::create([&] { replaced += 100; })));
    rig.step(3);
    // A value of 1 means that the callback ran once and that the stopped sequence did not go on to
    // its last part, which would have added 100.
    EXPECT_EQ(replaced, 1);
    // The old scene had one child and the new one has none, so this tells that the replacement
    // took place.
    EXPECT_NE(rig.runningScene()->childrenCount(), 1u);
}

TEST_F(ActionTest, EasesReshapeProgressAndEndAtOne) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas below capture nothing and spell out their
        // return type; without it each would return its own ease class and not convert.
        ActionInterval* (*make)(ActionInterval*);
        float atHalf;
    };
    // `atHalf` is the eased progress at half the time. The back eases leave the range 0 to 1:
    // -0.0877 puts the node at x = -8.77, behind its start. Exponential in gives 2^-5, about
    // 0.0313, and sine in gives 1 - cos(45 degrees), about 0.2929.
    const Case cases[] = {
        {"back in", [](ActionInterval* a) -> ActionInterval* { return EaseBackIn::create(a); },
         -0.0877f},
        {"back out", [](ActionInterval* a) -> ActionInterval* { return EaseBackOut::create(a); },
         1.0877f},
        {"exponential in",
         [](ActionInterval* a) -> ActionInterval* { return EaseExponentialIn::create(a); },
         0.0313f},
        {"exponential out",
         [](ActionInterval* a) -> ActionInterval* { return EaseExponentialOut::create(a); },
         0.9688f},
        {"sine in", [](ActionInterval* a) -> ActionInterval* { return EaseSineIn::create(a); },
         0.2929f},
        {"sine out", [](ActionInterval* a) -> ActionInterval* { return EaseSineOut::create(a); },
         0.7071f},
        {"sine in-out",
         [](ActionInterval* a) -> ActionInterval* { return EaseSineInOut::create(a); }, 0.5f},
        {"bounce out",
         [](ActionInterval* a) -> ActionInterval* { return EaseBounceOut::create(a); }, 0.7656f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        node->setPosition({0, 0});
        node->runAction(c.make(MoveTo::create(0.2f, {100, 0})));
        rig.step(6);
        EXPECT_NEAR(node->position().x, 100 * c.atHalf, 0.05f);
        rig.step(6);
        EXPECT_NEAR(node->position().x, 100, 1e-3);
    }
}

// A node exposing one float property to tweens.
struct Tweened : Node, TweenDelegate {
    void updateTweenAction(float value, const char* key) override {
        last = value;
        lastKey = key;
    }
    // Starts at a value outside the tweened range of 10 to 70, so an update that never came can't
    // pass for a real one.
    float last = -1;
    std::string lastKey;
};

TEST_F(ActionTest, TweenDrivesANamedProperty) {
    auto* t = create<Tweened>();
    rig.runningScene()->addChild(t);
    t->runAction(ActionTween::create(0.1f, "width", 10, 70));
    rig.step(3);
    EXPECT_NEAR(t->last, 40, 1e-3);
    EXPECT_EQ(t->lastKey, "width");
    rig.step(3);
    EXPECT_EQ(t->last, 70);
    // The plain node can't receive tween values. The engine reports this in its log, and that is
    // what the test looks for.
    node->runAction(ActionTween::create(0.1f, "width", 0, 1));  // not a TweenDelegate
    EXPECT_TRUE(logContains("is not a TweenDelegate"));
}

// A game-side stepped action: counts steps until it has seen five, then reports the stop.
struct CountSteps : ActionInterval {
    // Replaces the timed step entirely, so the action's length depends on the number of frames and
    // not on a duration.
    void step(float) override { ++steps; }
    bool isDone() const override { return steps >= 5; }
    void stop() override {
        stopped = true;
        ActionInterval::stop();
    }
    int steps = 0;
    bool stopped = false;
};

TEST_F(ActionTest, GameCanDeriveSteppedActions) {
    auto* counting = autoreleased(new CountSteps);
    // The manager lets go of the action once it is done. This reference keeps it alive so that its
    // counters can still be read after the steps.
    RefPtr<CountSteps> keep(counting);
    node->runAction(counting);
    rig.step(10);
    EXPECT_EQ(counting->steps, 5);
    EXPECT_TRUE(counting->stopped);
    EXPECT_EQ(node->numberOfRunningActions(), 0);
}

}  // namespace

namespace {

// A game-side action on the plain base: keeps its target on another node's position until that
// node leaves the scene.
struct Follow : Action {
    explicit Follow(Node* followed) : followed_(followed) {}
    void step(float) override {
        if (target_) target_->setPosition(followed_->position());
    }
    bool isDone() const override { return !followed_->isRunning(); }
    // Holds the followed node, because isDone() still asks it whether it is running after the
    // scene has let go of it.
    RefPtr<Node> followed_;
};

// A game-side instant action that removes its target as soon as it starts.
struct RemoveAtStart : ActionInstant {
    void startWithTarget(Node* target) override {
        // The base runs first so that the action is properly started on its target before the
        // removal stops the target's actions, including the sequence that is starting this part.
        ActionInstant::startWithTarget(target);
        target->removeFromParent(true);
    }
};

TEST_F(ActionTest, PlainActionRunsUntilItsDoneTestHolds) {
    Node* glow = Node::create();
    rig.runningScene()->addChild(glow);
    node->setPosition({0, 0});
    node->runAction(MoveBy::create(0.1f, {60, 0}));
    glow->runAction(autoreleased(new Follow(node)));  // steps after the move: same frame
    rig.step(3);
    EXPECT_NEAR(glow->position().x, 30, 1e-3);
    // `node` stays alive here through the reference in Follow. Having left the scene it no longer
    // runs, so Follow is done by the next step.
    node->removeFromParent();
    rig.step();
    EXPECT_EQ(glow->numberOfRunningActions(), 0);
}

TEST_F(ActionTest, InstantActionRemovingItsNodeAtStartEndsTheSequence) {
    int after = 0;
    // Keeps the node alive after its action removes it, so its parent and action count can be
    // checked. The 0.02 s delay ends in the second frame, which makes the removal happen in
    // mid-sequence.
    RefPtr<Node> watch(node);
    node->runAction(Sequence::create(DelayTime::create(0.02f), autoreleased(new RemoveAtStart),
                                     CallFunc::create([&] { ++after; })));
    rig.step(3);
    EXPECT_EQ(node->parent(), nullptr);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(node->numberOfRunningActions(), 0);
}

TEST_F(ActionTest, AnActionCannotRunTwiceAtOnce) {
    Action* move = MoveBy::create(0.1f, {6, 0});
    node->runAction(move);
    // The second start is refused with a log message, and the first run goes on, so the count
    // stays at 1.
    node->runAction(move);
    EXPECT_EQ(node->numberOfRunningActions(), 1);
    EXPECT_TRUE(logContains("an action runs only once at a time"));
}

// Frames counted from 1: the first in which the node shows (opacity above 0) and the one in
// which its actions are over, within `limit` frames.
std::pair<int, int> fadeFrames(HeadlessRig& rig, Node* node, int limit) {
    // 0 means not seen yet. It is also what comes back for an event that does not happen within
    // the limit.
    int shown = 0, over = 0;
    for (int frame = 1; frame <= limit && !over; ++frame) {
        rig.step();
        if (!shown && node->opacity() > 0) shown = frame;
        if (node->numberOfRunningActions() == 0) over = frame;
    }
    return {shown, over};
}

TEST_F(ActionTest, AKeptSequenceRunsAgainWithItsPartsAsTheyAreWhenItStarts) {
    RefPtr<DelayTime> wait(DelayTime::create(0.1f));
    // The sequence and the test share the same `wait`, so changing its duration between runs
    // changes the kept sequence.
    RefPtr<Sequence> flash(Sequence::create(wait.get(), FadeIn::create(0.2f)));
    struct Run {
        float wait;
        int stopAfter;  // frames after which the run is stopped; 0: it runs to its end
    };
    // Longer, stopped half way, shorter, none: each run follows its own wait.
    const Run runs[] = {{0.1f, 0}, {0.5f, 0}, {0.5f, 20}, {0.05f, 0}, {0.0f, 0}};
    for (const Run& run : runs) {
        SCOPED_TRACE(testing::Message() << run.wait << " stopped after " << run.stopAfter);
        wait->setDuration(run.wait);
        node->setOpacity(0);
        node->runAction(flash.get());
        // The total is worked out again at each start from the parts as they are now, not kept
        // from when the sequence was made.
        EXPECT_NEAR(flash->duration(), run.wait + 0.2f, 1e-6);
        if (run.stopAfter) {
            // 20 frames of a 30-frame wait: the fade has not begun. The next run must then start
            // afresh and not pick up where this one stopped.
            rig.step(run.stopAfter);
            node->stopAllActions();
            EXPECT_EQ(node->opacity(), 0);  // still waiting
            continue;
        }
        const auto [shown, over] = fadeFrames(rig, node, 60);
        // The added half guards the cut to int against float error. For a 0.1 s wait this gives
        // int(7.5) = 7, and the end falls on int(18.5) = 18; with no wait they are 1 and 12.
        EXPECT_EQ(shown, int(run.wait * 60 + 1.5f));  // one frame into the fade
        EXPECT_EQ(over, int((run.wait + 0.2f) * 60 + 0.5f));
        EXPECT_EQ(node->opacity(), 255);
    }
    EXPECT_EQ(flash->referenceCount(), 1);  // the manager let go of every run
}

TEST_F(ActionTest, AnActionStoppedAndStartedAgainInsideAFrameRunsOnceFromItsStart) {
    RefPtr<Sequence> flash(Sequence::create(DelayTime::create(0.1f), FadeIn::create(0.2f)));
    node->setOpacity(0);
    node->runAction(flash.get());
    rig.step(10);  // fading
    ASSERT_GT(node->opacity(), 0);
    Node* other = Node::create();
    rig.runningScene()->addChild(other);
    // The restart comes from another node's action, while the manager is stepping this frame's
    // actions. Both the stopped run and the new one concern the same action object.
    other->runAction(CallFunc::create([&] {
        node->stopAllActions();
        node->setOpacity(0);
        node->runAction(flash.get());
    }));
    rig.step();  // the restart waits for the next frame, the stopped run is gone
    EXPECT_EQ(node->numberOfRunningActions(), 1);
    EXPECT_EQ(node->opacity(), 0);
    const auto [shown, over] = fadeFrames(rig, node, 60);
    // Counted from the frame after the restart: 6 frames of waiting, then the first of the fade is
    // the 7th, and 0.3 s ends on the 18th. Any progress kept from the stopped run would make both
    // come sooner.
    EXPECT_EQ(shown, 7);
    EXPECT_EQ(over, 18);
    EXPECT_EQ(flash->referenceCount(), 1);
}

}  // namespace
