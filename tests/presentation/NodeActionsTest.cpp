// The game's two node actions on a running headless scene: KoFollowNode keeps a node on
// another one until that one leaves the scene; RemoveFromParentAndCleanUp ends a node's life.
#include <gtest/gtest.h>

#include "engine/actions/Actions.h"
#include "presentation/KoFollowNode.h"
#include "presentation/RemoveFromParentAndCleanUp.h"
#include "support/HeadlessRig.h"

namespace {

using engine::Node;
using engine::Point;

class NodeActionsTest : public testing::Test {
protected:
    void SetUp() override {
        rig_.setDesignResolution(320, 480, engine::ResolutionPolicy::FixedWidth);
        layer_ = rig_.runLayer<engine::Layer>();
    }
    // A node added to the layer at `position`.
    Node* addNode(Point position) {
        Node* node = Node::create();
        node->setPosition(position);
        layer_->addChild(node);
        return node;
    }

    HeadlessRig rig_{320, 480};
    engine::Layer* layer_ = nullptr;
};

TEST_F(NodeActionsTest, FollowerStaysOnAMovingNodeAndStopsWhenItLeaves) {
    Node* gem = addNode({20, 300});
    Node* glow = addNode({0, 0});
    engine::RefPtr<Node> keepGem(gem);
    glow->runAction(KoFollowNode::actionWithTarget(gem));
    gem->runAction(engine::MoveBy::create(0.5f, {0, -120}));

    for (int frame = 0; frame < 20; ++frame) {
        rig_.step();
        // Both act in the same frame; the glow copies the position the gem had at its step.
        EXPECT_LE(glow->position().distance(gem->position()), 4.1f);
    }
    rig_.stepSeconds(0.5f);
    EXPECT_EQ(glow->position(), gem->position());
    EXPECT_EQ(glow->position(), Point(20, 180));
    ASSERT_EQ(glow->numberOfRunningActions(), 1);

    gem->removeFromParent(true);
    rig_.step(2);
    EXPECT_EQ(glow->numberOfRunningActions(), 0);
    gem->setPosition(200, 200);  // moved after leaving: the glow no longer follows
    rig_.step(2);
    EXPECT_EQ(glow->position(), Point(20, 180));
    EXPECT_EQ(gem->referenceCount(), 1) << "the finished action still holds the gem";
}

TEST_F(NodeActionsTest, StoppedFollowerForgetsItsTarget) {
    Node* gem = addNode({40, 40});
    Node* glow = addNode({0, 0});
    KoFollowNode* follow = KoFollowNode::actionWithTarget(gem);
    engine::RefPtr<KoFollowNode> keep(follow);
    glow->runAction(follow);
    rig_.step();
    EXPECT_EQ(follow->target(), glow);
    EXPECT_EQ(follow->followed(), gem);
    glow->stopAction(follow);
    rig_.step();
    EXPECT_EQ(follow->target(), nullptr);
    gem->setPosition(90, 90);
    rig_.step();
    EXPECT_EQ(glow->position(), Point(40, 40));
}

TEST_F(NodeActionsTest, RemoveEndsTheSequenceAndTheNode) {
    Node* effect = addNode({10, 10});
    engine::RefPtr<Node> watch(effect);  // keeps it inspectable after removal
    bool called = false;
    effect->runAction(engine::RepeatForever::create(engine::RotateBy::create(1.0f, 90.0f)));
    effect->runAction(engine::Sequence::create(
        engine::MoveBy::create(0.1f, {10, 0}), RemoveFromParentAndCleanUp::action(),
        engine::CallFunc::create([&called] { called = true; })));
    rig_.stepSeconds(0.05f);
    EXPECT_EQ(effect->parent(), layer_);
    rig_.stepSeconds(0.1f);
    EXPECT_EQ(effect->parent(), nullptr);
    EXPECT_EQ(effect->numberOfRunningActions(), 0) << "removal did not clean up";
    EXPECT_FALSE(called) << "the sequence went on after its node was removed";
}

TEST_F(NodeActionsTest, RemoveFreesANodeOnlyItsParentHeld) {
    // Under the sanitizer build this shows any use of the node after it is freed.
    Node* direct = addNode({1, 1});
    direct->runAction(RemoveFromParentAndCleanUp::action());
    Node* inSequence = addNode({2, 2});
    inSequence->runAction(engine::Sequence::create(engine::DelayTime::create(0.05f),
                                                   RemoveFromParentAndCleanUp::action()));
    rig_.step(10);
    EXPECT_EQ(layer_->childrenCount(), 0u);
}

}  // namespace
