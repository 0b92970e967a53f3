#include "presentation/RemoveFromParentAndCleanUp.h"

#include "engine/core/Node.h"

RemoveFromParentAndCleanUp* RemoveFromParentAndCleanUp::action() {
    return engine::autoreleased(new RemoveFromParentAndCleanUp());
}

void RemoveFromParentAndCleanUp::startWithTarget(engine::Node* target) {
    engine::ActionInstant::startWithTarget(target);
    // The parent may hold the last reference; keep the node until the frame's pool drain so
    // whoever is starting this action (a sequence, runAction) never touches a freed node.
    target->retain();
    target->autorelease();
    target->removeFromParent(true);
}
