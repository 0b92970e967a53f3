/*
 * Exercises the node tree: coordinate transforms, child order, cascading colours, entering and
 * leaving the running scene, and drawing. The tests build small trees under a headless rig, which
 * supplies the director, its frames and its touches. Small node types record calls or change the
 * tree from inside their own hooks, and the tests compare the record with the expected order.
 * Several tests depend on who holds the last reference to a node, so the place of a frame step
 * matters.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Layer.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/render/Renderer.h"
#include "support/HeadlessRig.h"

using engine::Node;
using engine::Point;

namespace {

// Compares with a tolerance, since rotation goes through sines and cosines and does not give exact
// values.
void expectNear(Point a, Point b) {
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
}

struct TransformCase {
    const char* name;
    Point position, anchor;
    float width, height, scaleX, scaleY, rotation;
    bool ignoreAnchor;
    Point local, parent;  // a local point and where it lands in the parent
};

// Scaled about anchor: the anchor lies at (20, 10) inside the 40 by 20 box, so the corner (40, 20)
// is (20, 10) away from it, grows to (40, 30) and lands at (140, 130). Rotated about anchor: (10,
// 20) is (0, 10) above the anchor, turns clockwise to (10, 0) and lands at (60, 50).
const TransformCase kTransforms[] = {
    {"plain", {10, 20}, {0, 0}, 100, 50, 1, 1, 0, false, {5, 5}, {15, 25}},
    {"centred anchor", {100, 100}, {0.5f, 0.5f}, 40, 20, 1, 1, 0, false, {20, 10}, {100, 100}},
    {"scaled about anchor", {100, 100}, {0.5f, 0.5f}, 40, 20, 2, 3, 0, false, {40, 20}, {140, 130}},
    {"clockwise 90", {0, 0}, {0, 0}, 10, 10, 1, 1, 90, false, {0, 1}, {1, 0}},
    {"rotated about anchor", {50, 50}, {0.5f, 0.5f}, 20, 20, 1, 1, 90, false, {10, 20}, {60, 50}},
    {"ignored anchor", {10, 10}, {0.5f, 0.5f}, 20, 20, 1, 1, 0, true, {0, 0}, {10, 10}},
};

TEST(Node, TransformsMapLocalPointsIntoParent) {
    HeadlessRig rig;
    for (const auto& c : kTransforms) {
        SCOPED_TRACE(c.name);
        Node* node = Node::create();
        node->setPosition(c.position);
        node->setAnchorPoint(c.anchor);
        node->setContentSize({c.width, c.height});
        node->setScaleX(c.scaleX);
        node->setScaleY(c.scaleY);
        node->setRotation(c.rotation);
        node->ignoreAnchorPointForPosition(c.ignoreAnchor);
        // Both directions are checked with the same pair of points, so an inverse that does not
        // undo the forward transform shows up.
        expectNear(node->nodeToParentTransform().apply(c.local), c.parent);
        expectNear(node->parentToNodeTransform().apply(c.parent), c.local);
    }
}

TEST(Node, WorldConversionsGoThroughEveryParent) {
    HeadlessRig rig;
    Node* outer = Node::create();
    outer->setPosition({100, 200});
    outer->setScale(2);
    Node* inner = Node::create();
    inner->setPosition({10, 10});
    outer->addChild(inner);
    // From the inside out: (1, 1) plus the inner position is (11, 11), doubled by the outer scale
    // is (22, 22), and plus (100, 200) is (122, 222).
    expectNear(inner->convertToWorldSpace({1, 1}), {122, 222});
    expectNear(inner->convertToNodeSpace({122, 222}), {1, 1});
    inner->setContentSize({4, 4});
    inner->setAnchorPoint({0.5f, 0.5f});
    // The AR versions measure from the anchor point, not the lower left corner. The anchor sits at
    // the inner position (10, 10), which the outer node maps to (120, 220).
    expectNear(inner->convertToWorldSpaceAR({0, 0}), {120, 220});
    expectNear(inner->convertToNodeSpaceAR({120, 220}), {0, 0});
}

TEST(Node, BoundingBoxCoversScaledContent) {
    HeadlessRig rig;
    Node* node = Node::create();
    node->setContentSize({40, 20});
    node->setAnchorPoint({0.5f, 0.5f});
    node->setPosition({100, 100});
    node->setScale(0.5f);
    const engine::Rect box = node->boundingBox();
    // Half scale makes the box 20 by 10, and the centred anchor puts half of that on each side of
    // (100, 100).
    EXPECT_NEAR(box.minX(), 90, 1e-4);
    EXPECT_NEAR(box.minY(), 95, 1e-4);
    EXPECT_NEAR(box.size.width, 20, 1e-4);
    EXPECT_NEAR(box.size.height, 10, 1e-4);
}

TEST(Node, ChildrenSortByZOrderThenArrival) {
    HeadlessRig rig;
    Node* parent = Node::create();
    std::vector<Node*> made;
    // The tags count from 1 in order of arrival, so the z values belong to tags 1 to 5.
    for (int z : {2, -1, 0, 2, -1}) {
        made.push_back(Node::create());
        parent->addChild(made.back(), z, static_cast<int>(made.size()));
    }
    auto tags = [&] {
        std::string order;
        for (Node* child : parent->children()) order += std::to_string(child->tag());
        return order;
    };
    // z -1 holds tags 2 and 5, z 0 holds 3, and z 2 holds 1 and 4, each group in order of arrival.
    EXPECT_EQ(tags(), "25314");
    parent->reorderChild(made[0], -1);  // joins z -1 behind the nodes already there
    EXPECT_EQ(tags(), "25134");
    EXPECT_EQ(parent->getChildByTag(3), made[2]);
    EXPECT_EQ(parent->getChildByTag(9), nullptr);
}

TEST(Node, RefusesASecondParentAndCycles) {
    HeadlessRig rig;
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    a->addChild(b);
    b->addChild(c);
    // The tree is a over b over c at this point, so a is an ancestor of c. The refusal must leave
    // a without a parent.
    c->addChild(a);  // would make a loop
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_TRUE(engine::logContains("cannot be added below itself"));
    a->addChild(c);  // c is b's
    EXPECT_EQ(c->parent(), b);
    EXPECT_TRUE(engine::logContains("child already has a parent"));
    // The shortest possible loop, a node below itself, is refused as well.
    c->addChild(c);
    EXPECT_EQ(c->childrenCount(), 0u);
}

TEST(Node, OpacityAndColourCascadeOnlyWhenEnabled) {
    HeadlessRig rig;
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    child->setOpacity(200);
    parent->setOpacity(128);
    EXPECT_EQ(child->displayedOpacity(), 200);
    parent->setCascadeOpacityEnabled(true);
    // Integer arithmetic: 200 * 128 / 255 is 100. Turning the cascade on must update children that
    // are already there, even though the parent's opacity was set earlier.
    EXPECT_EQ(child->displayedOpacity(), 200 * 128 / 255);
    parent->setColor({255, 0, 128});
    parent->setCascadeColorEnabled(true);
    EXPECT_EQ(child->displayedColor(), (engine::Color3B{255, 0, 128}));
    // The cascade changes only the displayed colour; the child's own stays white, so it is not
    // lost.
    EXPECT_EQ(child->color(), (engine::Color3B{255, 255, 255}));
    Node* late = Node::create();
    parent->addChild(late);  // a child added later takes the cascade at once
    EXPECT_EQ(late->displayedOpacity(), 128);
}

// Records enter and exit calls, in order, into a shared log.
struct LifeNode : Node {
    explicit LifeNode(std::string name, std::vector<std::string>* log) : name_(name), log_(log) {}
    // Writes its line before passing the call on, so a parent's line comes before those of its
    // children. Meddler does it the other way round.
    void onEnter() override {
        log_->push_back("enter " + name_);
        Node::onEnter();
    }
    void onExit() override {
        log_->push_back("exit " + name_);
        Node::onExit();
    }
    std::string name_;
    std::vector<std::string>* log_;
};

TEST(Node, EnterAndExitFollowTheRunningTree) {
    std::vector<std::string> log;  // outlives the rig, whose reset still exits scenes
    HeadlessRig rig;
    engine::Scene* scene = rig.runScene(engine::Scene::create());
    auto* parent = engine::autoreleased(new LifeNode("parent", &log));
    parent->addChild(engine::autoreleased(new LifeNode("child", &log)));
    EXPECT_TRUE(log.empty());  // not in the running tree yet
    scene->addChild(parent);
    EXPECT_TRUE(parent->isRunning());
    // The test still uses parent after this although the scene has dropped it: no frame has run,
    // so the pool has not yet let go.
    parent->removeFromParent();
    EXPECT_FALSE(parent->isRunning());
    EXPECT_EQ(log, (std::vector<std::string>{"enter parent", "enter child", "exit parent",
                                             "exit child"}));
}

// A child that changes its parent's list from inside its own enter or exit.
struct Meddler : Node {
    // The callback runs after the base call, when the node has already entered together with its
    // children; it may then remove the node from its parent.
    void onEnter() override {
        Node::onEnter();
        if (onEntered) onEntered(this);
    }
    void onExit() override {
        Node::onExit();
        if (onExited) onExited(this);
    }
    // Both start empty, and an empty one is skipped, so a test sets only the hook it needs.
    std::function<void(Meddler*)> onEntered, onExited;
};

// A touch layer standing for a sibling that must not be skipped.
struct TouchSibling : engine::Layer {
    bool init() override {
        Layer::init();
        setTouchEnabled(true);
        return true;
    }
    bool touchBegan(engine::Touch*) override { return true; }
};

// The children are before, meddler and after. If the meddler, at index 1, removes itself or the
// node before it, after moves from index 2 to index 1, and a plain walk by index would step past
// it.
TEST(Node, ChildrenChangingTheirParentDuringEnterOrExitSkipNoSibling) {
    struct Case {
        const char* name;
        bool onExit;  // else on enter
        std::function<void(Meddler* self, Node* before)> meddle;
    };
    const Case cases[] = {
        {"exit: leaves its parent", true, [](Meddler* self, Node*) { self->removeFromParent(); }},
        {"exit: removes the sibling before it", true,
         [](Meddler*, Node* before) { before->removeFromParent(); }},
        {"enter: leaves its parent", false, [](Meddler* self, Node*) { self->removeFromParent(); }},
        {"enter: removes the sibling before it", false,
         [](Meddler*, Node* before) { before->removeFromParent(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh rig for each row. It is destroyed at the end of the round, while the c that the
        // callbacks hold by reference still exists.
        HeadlessRig rig;
        engine::Scene* scene = engine::Scene::create();
        Node* before = Node::create();
        auto* meddler = engine::create<Meddler>();
        (c.onExit ? meddler->onExited : meddler->onEntered) = [&c, before](Meddler* self) {
            c.meddle(self, before);
        };
        auto* after = engine::create<TouchSibling>();
        scene->addChild(before);
        scene->addChild(meddler);
        scene->addChild(after);
        // Enters the three children in turn, so the rows for enter do their meddling inside this
        // call.
        rig.runScene(scene);
        EXPECT_TRUE(after->isRunning());
        // Being registered for touches shows that the sibling's whole enter ran, not just that a
        // flag was set.
        EXPECT_TRUE(rig.director().touchDispatcher().hasDelegate(after));
        // The rows for enter are finished; the rest makes the scene exit, which is where the other
        // rows meddle.
        if (!c.onExit) continue;
        rig.runScene(engine::Scene::create());  // frees the old scene and the layer
        EXPECT_FALSE(rig.director().touchDispatcher().hasDelegate(after));
        rig.tap({5, 5});  // under AddressSanitizer: no freed layer is called
    }
}

TEST(Node, UpdateWhileRunningSurvivesACleanupAndWaitsOutsideTheTree) {
    struct Counter : Node {
        bool init() override {
            scheduleUpdateWhileRunning();
            return true;
        }
        void update(float) override { ++updates; }
        int updates = 0;
    };
    HeadlessRig rig;
    engine::Scene* scene = rig.runScene(engine::Scene::create());
    // Holds the counter while it is outside the tree; otherwise the pool would free it at the
    // first step.
    engine::RefPtr<Counter> counter(engine::create<Counter>());
    rig.step();
    EXPECT_EQ(counter->updates, 0);
    scene->addChild(counter.get());
    rig.step(2);
    counter->removeFromParent(true);  // the cleanup unschedules everything
    rig.step(2);
    // Two updates from the frames in the tree, and none from the two frames after the removal.
    EXPECT_EQ(counter->updates, 2);
    scene->addChild(counter.get());
    rig.step();
    // Joining the tree again is enough to restart the updates, although the cleanup had dropped
    // them and nobody asked for them a second time.
    EXPECT_EQ(counter->updates, 3);
}

TEST(Node, RemovingAChildThatLeavesItsParentInItsOwnExitIsSafe) {
    HeadlessRig rig;
    engine::Scene* scene = rig.runScene(engine::Scene::create());
    auto* child = engine::create<Meddler>();
    // Removes the child a second time from inside the first removal, so the outer call returns to
    // a child that has already left the list.
    child->onExited = [](Meddler* self) { self->removeFromParent(); };
    scene->addChild(child);
    rig.step();                       // the pool has let go: the scene holds the last reference
    scene->removeChild(child, true);  // under AddressSanitizer: no cleanup of a freed child
    EXPECT_EQ(scene->childrenCount(), 0u);
}

}  // namespace

namespace {

// Records its draw and the visit hooks around its subtree.
struct DrawProbe : Node {
    DrawProbe(std::string name, std::string* out) : name_(name), out_(out) {}
    // Notes only the x offset, cut to a whole number, which is enough to tell which transforms
    // were combined.
    void draw(engine::Renderer&, const engine::AffineTransform& nodeToWorld) override {
        *out_ += name_ + "@" + std::to_string(int(nodeToWorld.tx)) + " ";
    }
    // The brackets mark where a subtree begins and ends, so the text shows nesting as well as
    // drawing order.
    void beforeVisit(engine::Renderer&, const engine::AffineTransform&) override { *out_ += "["; }
    void afterVisit(engine::Renderer&, const engine::AffineTransform&) override { *out_ += "] "; }
    std::string name_;
    std::string* out_;
};

TEST(Node, VisitDrawsNegativeZBeforeTheNodeAndSkipsHiddenSubtrees) {
    HeadlessRig rig;
    std::string out;
    auto probe = [&out](const char* name, float x) {
        auto* p = engine::autoreleased(new DrawProbe(name, &out));
        p->setPosition({x, 0});
        return p;
    };
    DrawProbe* root = probe("root", 100);
    // Added out of drawing order on purpose: only sorting by z can put below first and above last.
    root->addChild(probe("above", 1), 1);
    root->addChild(probe("below", 2), -1);
    root->addChild(probe("level", 3), 0);
    DrawProbe* hidden = probe("hidden", 4);
    // The inner node is visible itself, so it stays undrawn only if the hidden parent's whole
    // subtree is skipped.
    hidden->addChild(probe("inside", 5));
    hidden->setVisible(false);
    root->addChild(hidden, -2);
    // Visits the tree directly, without a scene. The translation plays the part of a parent, so
    // root lands at 1000 + 100 and its child below at 1100 + 2.
    root->visit(rig.backend().renderer(), engine::AffineTransform::translation(1000, 0));
    // The hidden node has the lowest z and would come first; it leaves not even brackets. The
    // root's own draw falls between its children at z -1 and those at z 0 and above.
    EXPECT_EQ(out, "[[below@1102 ] root@1100 [level@1103 ] [above@1101 ] ] ");
}

}  // namespace
