/*
 * Checks in what order touches and the back key reach layers, and who goes on hearing a touch once
 * it has begun. The tests build a small scene of recording layers, drive it with simulated input
 * and compare one shared log with the whole expected sequence, so an extra, missing or misplaced
 * call fails. A layer's answer to touchBegan decides whether it hears the rest of that touch, and
 * callbacks let a test alter the scene in the middle of a dispatch. The last test compares a
 * coordinate instead of the log.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Layer.h"
#include "engine/core/TouchDispatcher.h"
#include "support/HeadlessRig.h"

using engine::Point;
using engine::Touch;

namespace {

// Shared by all recorders so that the order between layers shows. It outlives each fixture, which
// is why SetUp clears it.
std::vector<std::string> events;

// A layer that records what it hears; claims touches unless told not to.
struct Recorder : engine::Layer {
    bool touchBegan(Touch*) override {
        events.push_back(name + " began");
        if (onBegan) onBegan(this);
        // Read after the callback has run, so onBegan can still change the answer for this very
        // touch.
        return claims;
    }
    void touchMoved(Touch* touch) override {
        events.push_back(name + " moved");
        if (onMoved) onMoved(this, touch);
    }
    void touchEnded(Touch*) override { events.push_back(name + " ended"); }
    void touchCancelled(Touch*) override { events.push_back(name + " cancelled"); }
    void keyBackClicked() override { events.push_back(name + " back"); }
    void registerWithTouchDispatcher() override { registerTouches(priority, swallows); }

    std::string name;
    int priority = 0;
    bool swallows = true;
    bool claims = true;
    // No Recorder method reads this; it is a flag for a test's own callback.
    bool taken = false;
    std::function<void(Recorder*)> onBegan;
    std::function<void(Recorder*, Touch*)> onMoved;
};

class TouchTest : public testing::Test {
protected:
    void SetUp() override {
        events.clear();
        rig.runScene(engine::Scene::create());
    }
    Recorder* add(const char* name, int priority, bool swallows, bool claims = true,
                  engine::Node* parent = nullptr) {
        // The fields are filled in before touches are enabled and the layer is added, because
        // registerWithTouchDispatcher() reads priority and swallows from them.
        auto* r = engine::create<Recorder>();
        r->name = std::string(name);
        r->priority = priority;
        r->swallows = swallows;
        r->claims = claims;
        r->setTouchEnabled(true);
        (parent ? parent : rig.runningScene())->addChild(r);
        return r;
    }
    HeadlessRig rig;
};

TEST_F(TouchTest, LowerPriorityFirstAndLastRegisteredFirstAmongEquals) {
    add("late", 5, false, false);
    add("menu", -128, false, false);
    add("first", 0, false, false);
    add("second", 0, false, false);
    rig.tap({10, 10});
    EXPECT_EQ(events, (std::vector<std::string>{"menu began", "second began", "first began",
                                                "late began"}));
}

// Priorities run -2, -1, 0, 1. The first layer would swallow but declines, so the touch passes on;
// the sharer claims without swallowing; the swallower claims and stops it before "below". Moves
// and the end then go to the two claimers alone.
TEST_F(TouchTest, SwallowingClaimerHidesTheTouchAndClaimsRouteTheRest) {
    add("below", 1, true);
    add("sharer", -1, false);
    add("declines", -2, true, false);
    add("swallower", 0, true);
    rig.touchDown({10, 10});
    rig.touchMove({12, 10});
    rig.touchUp({12, 10});
    EXPECT_EQ(events, (std::vector<std::string>{
                          "declines began", "sharer began", "swallower began",  // stops there
                          "sharer moved", "swallower moved", "sharer ended", "swallower ended"}));
}

TEST_F(TouchTest, ChildrenAtTheSamePriorityHearTouchesBeforeTheirParent) {
    Recorder* parent = add("parent", 0, false, false);
    add("child", 0, false, false, parent);
    rig.tap({1, 1});
    EXPECT_EQ(events, (std::vector<std::string>{"child began", "parent began"}));
}

TEST_F(TouchTest, TakeOverCancelsTheOtherClaimers) {
    Recorder* list = add("list", -129, false);
    add("button", -128, true);
    list->onMoved = [this](Recorder* self, Touch* touch) {
        // The start is y 10: the move to 12 gives 2 and leaves the button its claim, the move to
        // 20 gives 10 and takes the touch over. The list is heard first, so the button gets a
        // cancel in place of that second move. At 30 the takeover is asked for again and cancels
        // nothing more.
        if (touch->location().y - touch->startLocation().y > 5) {
            rig.director().touchDispatcher().takeOverTouch(self, touch);
        }
    };
    rig.touchDown({10, 10});
    rig.touchMove({10, 12});
    rig.touchMove({10, 20});
    rig.touchMove({10, 30});
    rig.touchUp({10, 30});
    EXPECT_EQ(events, (std::vector<std::string>{"list began", "button began", "list moved",
                                                "button moved", "list moved", "button cancelled",
                                                "list moved", "list ended"}));
}

TEST_F(TouchTest, HandlersChangedDuringDispatchTakeEffectAfterIt) {
    Recorder* first = add("first", 0, false, false);
    Recorder* second = add("second", 1, false, false);
    first->onBegan = [this, second](Recorder*) {
        second->removeFromParent();  // gone at once, even within this dispatch
        add("added", 2, false, false);
    };
    rig.tap({1, 1});
    EXPECT_EQ(events, (std::vector<std::string>{"first began"}));
    // Without this the second tap would run the callback again and add another layer.
    first->onBegan = nullptr;
    rig.tap({1, 1});
    EXPECT_EQ(events, (std::vector<std::string>{"first began", "first began", "added began"}));
}

// The layer still answers true with swallowing on, but having left the scene it neither stops the
// touch nor hears its end; the next layer gets both.
TEST_F(TouchTest, HandlerRemovingItselfWhileClaimingIsSafe) {
    Recorder* gone = add("gone", 0, true);
    gone->onBegan = [](Recorder* self) { self->removeFromParent(); };
    add("next", 1, true);
    rig.touchDown({1, 1});
    rig.touchUp({1, 1});
    EXPECT_EQ(events, (std::vector<std::string>{"gone began", "next began", "next ended"}));
}

TEST_F(TouchTest, CancelAllTouchesCancelsClaimsAndLayersOutsideTheSceneHearNothing) {
    add("a", 0, false);
    Recorder* b = add("b", 1, true);
    rig.touchDown({1, 1}, 1);
    rig.touchDown({2, 2}, 2);
    rig.director().touchDispatcher().cancelAllTouches();
    EXPECT_EQ(rig.director().touchDispatcher().activeTouchCount(), 0u);
    b->removeFromParent();
    // Drops the begins and cancels logged so far, so the comparison covers only what is heard
    // after the cancel and the removal.
    events.clear();
    rig.touchUp({1, 1}, 1);  // already cancelled
    rig.tap({3, 3});
    EXPECT_EQ(events, (std::vector<std::string>{"a began", "a ended"}));
}

TEST_F(TouchTest, TwoFingersAreRoutedToTheirOwnClaimers) {
    Recorder* left = add("left", 0, true);
    add("right", 1, true);
    // The claim is worked out anew for each finger: true while taken is false, then false for the
    // second one.
    left->onBegan = [](Recorder* self) { self->claims = !self->taken; };
    rig.touchDown({1, 1}, 7);  // left claims and swallows the first finger
    left->taken = true;
    rig.touchDown({2, 2}, 9);  // left declines the second: it goes on to right
    events.clear();
    // The fingers move in the opposite order to their landing, so the log shows each id finding
    // its own claimer.
    rig.touchMove({3, 3}, 9);
    rig.touchMove({4, 4}, 7);
    rig.touchUp({5, 5}, 7);
    rig.touchUp({6, 6}, 9);
    EXPECT_EQ(events,
              (std::vector<std::string>{"right moved", "left moved", "left ended", "right ended"}));
}

// add() enables touches only, so "off" stays silent on the back key. Once "later" is removed, the
// second press reaches "on" alone.
TEST_F(TouchTest, BackKeyReachesLayersThatEnabledIt) {
    Recorder* on = add("on", 0, true);
    on->setKeypadEnabled(true);
    add("off", 0, true);
    Recorder* later = add("later", 0, true);
    later->setKeypadEnabled(true);
    rig.pressBack();
    later->removeFromParent();
    rig.pressBack();
    EXPECT_EQ(events, (std::vector<std::string>{"on back", "later back", "on back"}));
}

TEST_F(TouchTest, TouchLocationsArriveInDesignUnits) {
    HeadlessRig::findChild<engine::Layer>(rig.runningScene());
    Recorder* r = add("r", 0, true);
    Point seen;
    r->onBegan = [&seen](Recorder* self) { (void)self; };
    r->onMoved = [&seen](Recorder*, Touch* touch) { seen = touch->location(); };
    rig.backend().touchDown({20, 900});  // window pixels, top-left origin
    // The position does not change; the move is there because onMoved is what records the
    // location.
    rig.backend().touchMove({20, 900});
    rig.step();
    // The vertical axis is flipped to a bottom-left origin: 960 - 900 = 60, while x stays 20.
    EXPECT_EQ(seen, (Point{20, 60}));  // 640 x 960 window without a design resolution
}

}  // namespace
