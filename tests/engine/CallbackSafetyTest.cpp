// Removing nodes, stopping actions, unscheduling and replacing the scene from inside action
// callbacks and scheduled selectors. Run under AddressSanitizer, these prove that nothing freed
// in a callback is touched afterwards.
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
};

const Scenario kScenarios[] = {
    {"selector removes itself", true, [](Node* self, Node*, Node*) { self->removeFromParent(); }},
    {"action removes itself", false, [](Node* self, Node*, Node*) { self->removeFromParent(); }},
    {"selector removes a sibling due later this frame", true,
     [](Node*, Node* sibling, Node*) { sibling->removeFromParent(); }},
    {"action removes a sibling due later this frame", false,
     [](Node*, Node* sibling, Node*) { sibling->removeFromParent(); }},
    {"selector removes its own parent", true,
     [](Node*, Node*, Node* parent) { parent->removeFromParent(); }},
    {"action empties its parent", false,
     [](Node*, Node*, Node* parent) { parent->removeAllChildren(); }},
    {"action stops everything and unschedules", false,
     [](Node* self, Node* sibling, Node*) {
         self->stopAllActions();
         sibling->unscheduleAllSelectors();
         sibling->stopAllActions();
     }},
    {"selector replaces the scene", true,
     [](Node*, Node*, Node*) { Director::shared()->replaceScene(Scene::create()); }},
    {"action replaces the scene", false,
     [](Node*, Node*, Node*) { Director::shared()->replaceScene(Scene::create()); }},
};

TEST(CallbackSafety, CallbacksMayTearDownWhatIsRunning) {
    for (const auto& s : kScenarios) {
        SCOPED_TRACE(s.name);
        HeadlessRig rig;
        rig.runScene(Scene::create());
        Node* parent = Node::create();
        rig.runningScene()->addChild(parent);
        auto* self = create<Worker>();
        auto* sibling = create<Worker>();
        parent->addChild(self);
        parent->addChild(sibling);
        // The sibling has work of both kinds due in the same frame, after the self's.
        sibling->schedule(&Worker::tick, 0);
        sibling->runAction(RepeatForever::create(MoveBy::create(0.1f, {1, 0})));
        if (s.fromSelector) {
            self->work = [&s, sibling, parent](Worker* w) { s.work(w, sibling, parent); };
            self->schedule(&Worker::tick, 0);
        } else {
            self->runAction(Sequence::create(
                CallFuncN::create([&s, sibling, parent](Node* n) { s.work(n, sibling, parent); }),
                MoveBy::create(0.1f, {1, 0})));
        }
        rig.step(5);
        EXPECT_NE(rig.runningScene(), nullptr);
    }
}

}  // namespace
