// Removing nodes, stopping actions, unscheduling and replacing the scene from inside action
// callbacks and scheduled selectors: each scenario leaves the tree, the scene and the sibling's
// work as the callback asked. Run under AddressSanitizer, they also prove that nothing freed in
// a callback is touched afterwards.
#include <gtest/gtest.h>

#include <functional>

#include "engine/actions/Actions.h"
#include "engine/core/Node.h"
#include "support/HeadlessRig.h"

using namespace engine;

namespace {

// Runs `work` from a selector on the first frame.
struct Worker : Node {
    void tick(float) {
        if (work && ticks == 0) work(this);
        ++ticks;
    }
    std::function<void(Worker*)> work;
    int ticks = 0;
};

struct Scenario {
    const char* name;
    bool fromSelector;  // else from a call-function action
    std::function<void(Node* self, Node* sibling, Node* parent)> work;
    // What the five frames leave: who is still in the tree (a replaced scene lets go of its
    // children), whether the first scene still runs, and how often the sibling's selector ran
    // (actions step before selectors; a scene changes after both).
    bool selfStays, siblingStays, parentStays, sceneStays;
    int siblingTicks;
};

const Scenario kScenarios[] = {
    {"selector removes itself", true, [](Node* self, Node*, Node*) { self->removeFromParent(); },
     false, true, true, true, 5},
    {"action removes itself", false, [](Node* self, Node*, Node*) { self->removeFromParent(); },
     false, true, true, true, 5},
    {"selector removes a sibling", true,
     [](Node*, Node* sibling, Node*) { sibling->removeFromParent(); }, true, false, true, true, 1},
    {"action removes a sibling due later this frame", false,
     [](Node*, Node* sibling, Node*) { sibling->removeFromParent(); }, true, false, true, true, 0},
    {"selector removes its own parent", true,
     [](Node*, Node*, Node* parent) { parent->removeFromParent(); }, true, true, false, true, 1},
    {"action empties its parent", false,
     [](Node*, Node*, Node* parent) { parent->removeAllChildren(); }, false, false, true, true, 0},
    {"action stops everything and unschedules", false,
     [](Node* self, Node* sibling, Node*) {
         self->stopAllActions();
         sibling->unscheduleAllSelectors();
         sibling->stopAllActions();
     },
     true, true, true, true, 0},
    {"selector replaces the scene", true,
     [](Node*, Node*, Node*) { Director::shared()->replaceScene(Scene::create()); }, true, true,
     false, false, 1},
    {"action replaces the scene", false,
     [](Node*, Node*, Node*) { Director::shared()->replaceScene(Scene::create()); }, true, true,
     false, false, 1},
};

TEST(CallbackSafety, CallbacksMayTearDownWhatIsRunning) {
    for (const auto& s : kScenarios) {
        SCOPED_TRACE(s.name);
        HeadlessRig rig;
        Scene* first = rig.runScene(Scene::create());
        RefPtr<Node> parent = Node::create();
        rig.runningScene()->addChild(parent.get());
        RefPtr<Worker> self = create<Worker>();
        RefPtr<Worker> sibling = create<Worker>();
        parent->addChild(self.get());
        parent->addChild(sibling.get());
        // The sibling has work of both kinds due in the same frame, after the self's.
        sibling->schedule(&Worker::tick, 0);
        sibling->runAction(RepeatForever::create(MoveBy::create(0.1f, {1, 0})));
        Worker* siblingNode = sibling.get();
        Node* parentNode = parent.get();
        if (s.fromSelector) {
            self->work = [&s, siblingNode, parentNode](Worker* w) {
                s.work(w, siblingNode, parentNode);
            };
            self->schedule(&Worker::tick, 0);
        } else {
            self->runAction(
                Sequence::create(CallFuncN::create([&s, siblingNode, parentNode](Node* n) {
                                     s.work(n, siblingNode, parentNode);
                                 }),
                                 MoveBy::create(0.1f, {1, 0})));
        }
        rig.step(5);
        ASSERT_NE(rig.runningScene(), nullptr);
        EXPECT_EQ(rig.runningScene() == first, s.sceneStays);
        EXPECT_EQ(self->parent() != nullptr, s.selfStays);
        EXPECT_EQ(sibling->parent() != nullptr, s.siblingStays);
        EXPECT_EQ(parent->parent() != nullptr, s.parentStays);
        EXPECT_EQ(sibling->ticks, s.siblingTicks);
    }
}

}  // namespace
