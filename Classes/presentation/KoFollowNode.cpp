/*
 * Copies the followed node's position to the target on each step, and reports done once that node
 * is null or not running.
 */
#include "presentation/KoFollowNode.h"

KoFollowNode* KoFollowNode::actionWithTarget(engine::Node* node) {
    return engine::autoreleased(new KoFollowNode(node));
}

void KoFollowNode::step(float) {
    if (target_ && followed_) target_->setPosition(followed_->position());
}

bool KoFollowNode::isDone() const {
    return !followed_ || !followed_->isRunning();
}

void KoFollowNode::stop() {
    target_ = nullptr;
    engine::Action::stop();
}
