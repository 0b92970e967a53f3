// KoFollowNode: an action that keeps its target on another node's position every frame (a
// bomb's glow on its gem). It ends by itself once the followed node has left the scene.
#pragma once

#include "engine/actions/Action.h"
#include "engine/core/Node.h"
#include "engine/core/Ref.h"

class KoFollowNode : public engine::Action {
public:
    /// An autoreleased action that follows `node`; run it on the node that should follow.
    static KoFollowNode* actionWithTarget(engine::Node* node);

    /// Moves the target onto the followed node's position.
    void step(float dt) override;
    /// True once the followed node is no longer running.
    bool isDone() const override;
    /// Forgets the target, then stops.
    void stop() override;

    /// The node whose position is copied.
    engine::Node* followed() const { return followed_.get(); }

private:
    explicit KoFollowNode(engine::Node* node) : followed_(node) {}

    engine::RefPtr<engine::Node> followed_;  // retained until the action is destroyed
};
