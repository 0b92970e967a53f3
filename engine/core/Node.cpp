/*
 * Implements the scene tree: ownership and order of children, transforms, cascading colour, life
 * cycle, drawing, and the link to the shared scheduler and action manager. The child list stays
 * sorted by z-order at each insertion, so drawing and tag lookup just walk it. The running flag
 * ties the parts together: onEnter sets it and resumes this node's work, onExit pauses and clears
 * it, and work started in between is handed over with the flag's inverse as its paused state.
 * Enter, exit and cleanup calls may change the tree, so those walks tolerate a changing list.
 */
#include "engine/core/Node.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Touch.h"

namespace engine {

namespace {
uint64_t nextArrival = 1;  // global, so reordering puts a child behind its new z-order peers

Scheduler& scheduler() {
    return Director::shared()->scheduler();
}
ActionManager& actions() {
    return Director::shared()->actionManager();
}
}  // namespace

Node* Node::create() {
    return engine::create<Node>();
}

Node::Node() = default;

Node::~Node() {
    // A child may outlive this node if something else retains it, so its parent pointer is cleared
    // before the list's reference is dropped.
    for (Node* child : children_) {
        child->parent_ = nullptr;
        child->release();
    }
    // The scheduler and action manager were given this node's address as their target; it is
    // withdrawn before the memory goes.
    scheduler().unscheduleAll(this);
    actions().forgetTarget(this);
}

// --- Tree -------------------------------------------------------------------------------------

void Node::addChild(Node* child) {
    // The short forms pass a null child along, to be rejected in the three-argument form. That
    // form is virtual, so an override there sees every addition.
    addChild(child, child ? child->zOrder_ : 0);
}

void Node::addChild(Node* child, int zOrder) {
    addChild(child, zOrder, child ? child->tag_ : 0);
}

void Node::addChild(Node* child, int zOrder, int tag) {
    if (!child) return;
    if (child->parent_) {
        log("Node: child already has a parent; not added");
        return;
    }
    // The walk starts at this node, so adding a node to itself is refused too. A cycle would make
    // visit() recurse and nodeToWorldTransform() loop without end.
    for (const Node* p = this; p; p = p->parent_) {
        if (p == child) {
            log("Node: a node cannot be added below itself; not added");
            return;
        }
    }
    child->retain();
    child->tag_ = tag;
    child->parent_ = this;
    insertChild(child, zOrder);
    // White and 255 are the neutral parent values: they leave the child's own colour and opacity
    // as they are.
    child->updateDisplayedColor(cascadeColor_ ? displayedColor_ : Color3B{});
    child->updateDisplayedOpacity(cascadeOpacity_ ? displayedOpacity_ : 255);
    // This node's own onEnter has already begun, so a late child is entered here. The child is in
    // the list with its parent set by then, and its callbacks can rely on both.
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::insertChild(Node* child, int zOrder) {
    child->zOrder_ = zOrder;
    child->arrival_ = nextArrival++;
    // Finds the first sibling with a greater z-order, which places the child behind its equals.
    // With z-orders -1, 0, 0, 2, a new 0 goes in at index 3.
    auto at = std::upper_bound(children_.begin(), children_.end(), zOrder,
                               [](int z, const Node* n) { return z < n->zOrder_; });
    children_.insert(at, child);
}

void Node::removeFromParent(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::removeChild(Node* child, bool cleanup) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    detachChild(child, static_cast<std::size_t>(it - children_.begin()), cleanup);
}

void Node::detachChild(Node* child, std::size_t index, bool cleanup) {
    RefPtr<Node> keep(child);  // onExit may remove it first and drop this list's reference
    // onExit and cleanup run while the child is still attached, so they can still reach the
    // parent. The index passed in is only a first guess after that.
    if (child->running_) child->onExit();
    if (cleanup) child->cleanup();
    // onExit may have changed the list; find the child again before erasing it.
    if (index >= children_.size() || children_[index] != child) {
        auto it = std::find(children_.begin(), children_.end(), child);
        // A nested removal has already cleared the parent and dropped the list's reference; going
        // on would release it twice.
        if (it == children_.end()) return;
        index = static_cast<std::size_t>(it - children_.begin());
    }
    children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(index));
    child->parent_ = nullptr;
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeAllChildren(bool cleanup) {
    std::vector<Node*> leaving;
    // Taking the whole list first means callbacks see no children here. A child that removes
    // itself in onExit is not found and so is released just once, below, and children added
    // meanwhile land in the new list and stay.
    leaving.swap(children_);
    for (Node* child : leaving) {
        if (child->running_) child->onExit();
        if (cleanup) child->cleanup();
        child->parent_ = nullptr;
        child->release();
    }
}

void Node::reorderChild(Node* child, int zOrder) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    // The list's reference moves with the child, so there is no retain or release, and no exit or
    // enter. Even an unchanged z-order puts the child behind its peers.
    children_.erase(it);
    insertChild(child, zOrder);
}

Node* Node::getChildByTag(int tag) const {
    // Among equal tags the lowest in drawing order wins. Untagged children carry kInvalidTag, so
    // searching for that value finds the first of them.
    for (Node* child : children_) {
        if (child->tag_ == tag) return child;
    }
    return nullptr;
}

// --- Geometry ---------------------------------------------------------------------------------

void Node::setPosition(Point position) {
    position_ = position;
}

void Node::setAnchorPoint(Point anchor) {
    anchorPoint_ = anchor;
}

Point Node::anchorPointInPoints() const {
    return {anchorPoint_.x * contentSize_.width, anchorPoint_.y * contentSize_.height};
}

void Node::setContentSize(Size size) {
    contentSize_ = size;
}

void Node::coverWindow() {
    // With the default position of (0, 0) the lower-left corner sits on the parent's origin, while
    // the central anchor makes scaling and rotation turn about the middle of the window.
    ignoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Director::shared()->winSize());
}

void Node::setScale(float scale) {
    scaleX_ = scaleY_ = scale;
}

void Node::setScaleX(float scale) {
    scaleX_ = scale;
}

void Node::setScaleY(float scale) {
    scaleY_ = scale;
}

void Node::setRotation(float degrees) {
    rotation_ = degrees;
}

void Node::setVisible(bool visible) {
    visible_ = visible;
}

Rect Node::boundingBox() const {
    return nodeToParentTransform().applyToRect(Rect(0, 0, contentSize_.width, contentSize_.height));
}

AffineTransform Node::nodeToParentTransform() const {
    const Point anchor = anchorPointInPoints();
    float x = position_.x, y = position_.y;
    // Here the position names the unscaled lower-left corner, so the anchor is added to find the
    // pivot. At scale 1 without rotation, the subtraction below cancels it exactly.
    if (ignoreAnchorPointForPosition_) x += anchor.x, y += anchor.y;
    // Clockwise degrees in a y-up frame: the mathematical angle is the negative.
    const float radians = -rotation_ * 3.14159265358979f / 180.0f;
    const float cosine = rotation_ == 0.0f ? 1.0f : std::cos(radians);
    const float sine = rotation_ == 0.0f ? 0.0f : std::sin(radians);
    // At 90 degrees the sine is -1, so at scale 1 the point (1, 0) turns to (0, -1), which is
    // clockwise.
    AffineTransform t{cosine * scaleX_, sine * scaleX_, -sine * scaleY_, cosine * scaleY_, x, y};
    // The anchor is the point that lands on the position.
    t.tx -= t.a * anchor.x + t.c * anchor.y;
    // Example: size 100 x 50, anchor (0.5, 0.5), position (200, 100), scale 2. The anchor is (50,
    // 25) in points, so tx = 200 - 100 = 100 and ty = 100 - 50 = 50, and the node spans 100..300
    // by 50..150, centred on its position.
    t.ty -= t.b * anchor.x + t.d * anchor.y;
    return t;
}

AffineTransform Node::parentToNodeTransform() const {
    return nodeToParentTransform().inverse();
}

AffineTransform Node::nodeToWorldTransform() const {
    AffineTransform t = nodeToParentTransform();
    // Each ancestor's transform is applied after what has been gathered so far, from the inside
    // out. Nothing is cached, so a moved ancestor counts at once.
    for (const Node* p = parent_; p; p = p->parent_) t = p->nodeToParentTransform().after(t);
    return t;
}

AffineTransform Node::worldToNodeTransform() const {
    // If this node or an ancestor has a scale of 0 there is no inverse, and the identity comes
    // back: world points then pass through unconverted.
    return nodeToWorldTransform().inverse();
}

Point Node::convertToNodeSpace(Point world) const {
    return worldToNodeTransform().apply(world);
}

Point Node::convertToWorldSpace(Point local) const {
    return nodeToWorldTransform().apply(local);
}

Point Node::convertToNodeSpaceAR(Point world) const {
    return convertToNodeSpace(world) - anchorPointInPoints();
}

Point Node::convertToWorldSpaceAR(Point local) const {
    // The anchor is in node units, so it is added before the transform; added afterwards it would
    // miss the scale and rotation.
    return convertToWorldSpace(local + anchorPointInPoints());
}

Point Node::convertTouchToNodeSpace(const Touch* touch) const {
    return convertToNodeSpace(touch->location());
}

// --- Colour and opacity -----------------------------------------------------------------------

void Node::setColor(Color3B color) {
    color_ = color;
    updateDisplayedColor(parent_ && parent_->cascadeColor_ ? parent_->displayedColor_ : Color3B{});
}

void Node::setOpacity(uint8_t opacity) {
    opacity_ = opacity;
    updateDisplayedOpacity(parent_ && parent_->cascadeOpacity_ ? parent_->displayedOpacity_ : 255);
}

void Node::setCascadeColorEnabled(bool enabled) {
    cascadeColor_ = enabled;
    // Switching off passes white down, so children return to their own colours instead of keeping
    // the last tint.
    for (Node* child : children_)
        child->updateDisplayedColor(enabled ? displayedColor_ : Color3B{});
}

void Node::setCascadeOpacityEnabled(bool enabled) {
    cascadeOpacity_ = enabled;
    for (Node* child : children_) child->updateDisplayedOpacity(enabled ? displayedOpacity_ : 255);
}

void Node::updateDisplayedColor(Color3B parentColor) {
    // The product is computed as int, so 255 * 255 fits. The division truncates: 128 under 128
    // gives 16384 / 255 = 64, while a parent value of 255 changes nothing.
    auto mix = [](uint8_t own, uint8_t parent) { return static_cast<uint8_t>(own * parent / 255); };
    displayedColor_ = {mix(color_.r, parentColor.r), mix(color_.g, parentColor.g),
                       mix(color_.b, parentColor.b)};
    if (cascadeColor_) {
        for (Node* child : children_) child->updateDisplayedColor(displayedColor_);
    }
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
    displayedOpacity_ = static_cast<uint8_t>(opacity_ * parentOpacity / 255);
    if (cascadeOpacity_) {
        for (Node* child : children_) child->updateDisplayedOpacity(displayedOpacity_);
    }
}

// --- Life cycle -------------------------------------------------------------------------------

template <class Call>
void Node::forEachChild(Call call) {
    for (std::size_t i = 0; i < children_.size();) {
        RefPtr<Node> child(children_[i]);  // held, so its address stays its own while we look
        call(child.get());
        if (i < children_.size() && children_[i] == child.get()) {
            ++i;
            continue;
        }
        // The call added or removed children: go on after this child wherever it is now, or at
        // the same index when it has left (the rest of the list moved up into its place).
        auto it = std::find(children_.begin(), children_.end(), child.get());
        // With A, B, C and i at B: if the call removes A, B is found at 0 and i becomes 1, which
        // is C. If B itself leaves, i stays 1, which is again C.
        if (it != children_.end()) i = static_cast<std::size_t>(it - children_.begin()) + 1;
    }
}

void Node::onEnter() {
    // Set before anything else, so that the update below is scheduled unpaused and a child added
    // during the walk is entered by addChild. The running check in the walk then keeps that child
    // from entering twice.
    running_ = true;
    resumeSchedulerAndActions();
    if (updatesWhileRunning_) scheduleUpdate();
    // A child's onEnter may take this node out of the tree again: its other children stay out.
    forEachChild([this](Node* child) {
        if (running_ && !child->running_) child->onEnter();
    });
}

void Node::onEnterTransitionDidFinish() {
    forEachChild([](Node* child) { child->onEnterTransitionDidFinish(); });
}

void Node::onExit() {
    // Only this update is unscheduled, since onEnter schedules it anew; other selectors and
    // actions are merely paused and continue on the next entry.
    if (updatesWhileRunning_) unscheduleUpdate();
    pauseSchedulerAndActions();
    // Cleared before the children leave, so a child added from one of their onExit calls is not
    // entered.
    running_ = false;
    forEachChild([](Node* child) {
        if (child->running_) child->onExit();
    });
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllSelectors();
    forEachChild([](Node* child) { child->cleanup(); });
}

// --- Drawing ----------------------------------------------------------------------------------

void Node::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    // Hides the whole subtree. Returning before beforeVisit keeps the two hooks paired, so nothing
    // is pushed without its pop.
    if (!visible_) return;
    const AffineTransform nodeToWorld = parentToWorld.after(nodeToParentTransform());
    beforeVisit(renderer, nodeToWorld);
    std::size_t i = 0;
    // The list is sorted, so one index splits it around the node's own draw. These loops lack
    // forEachChild's protection: drawing code must leave the child list alone.
    for (; i < children_.size() && children_[i]->zOrder_ < 0; ++i) {
        children_[i]->visit(renderer, nodeToWorld);
    }
    draw(renderer, nodeToWorld);
    for (; i < children_.size(); ++i) children_[i]->visit(renderer, nodeToWorld);
    afterVisit(renderer, nodeToWorld);
}

void Node::draw(Renderer&, const AffineTransform&) {}

void Node::beforeVisit(Renderer&, const AffineTransform&) {}

void Node::afterVisit(Renderer&, const AffineTransform&) {}

// --- Actions ----------------------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    // Off stage the action is added paused, and onEnter's resume starts it.
    actions().addAction(action, this, !running_);
    return action;
}

void Node::stopAllActions() {
    actions().removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    actions().removeAction(action);
}

void Node::stopActionByTag(int tag) {
    actions().removeActionByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    return actions().getActionByTag(tag, this);
}

int Node::numberOfRunningActions() const {
    return actions().numberOfRunningActionsInTarget(this);
}

// --- Scheduling -------------------------------------------------------------------------------

void Node::scheduleSelector(Scheduler::Selector selector, float interval, unsigned repeat,
                            float delay) {
    scheduler().schedule(this, selector, interval, !running_, repeat, delay);
}

void Node::unscheduleSelector(Scheduler::Selector selector) {
    scheduler().unschedule(this, selector);
}

bool Node::isSelectorScheduled(Scheduler::Selector selector) const {
    return scheduler().isScheduled(this, selector);
}

void Node::scheduleUpdateWithPriority(int priority) {
    // A pointer to a virtual method still dispatches virtually, so a subclass's update() is the
    // one called.
    scheduler().scheduleUpdate(this, Scheduler::selector(&Node::update), priority, !running_);
}

void Node::scheduleUpdateWhileRunning() {
    // Nothing clears this flag, so unscheduleUpdate() or cleanup() stops the update only until the
    // next onEnter. When already running, that entry has passed and the update is scheduled
    // directly.
    updatesWhileRunning_ = true;
    if (running_) scheduleUpdate();
}

void Node::unscheduleUpdate() {
    scheduler().unscheduleUpdate(this);
}

void Node::unscheduleAllSelectors() {
    scheduler().unscheduleAll(this);
}

void Node::update(float) {}

void Node::pauseSchedulerAndActions() {
    scheduler().pauseTarget(this);
    actions().pauseTarget(this);
}

void Node::resumeSchedulerAndActions() {
    // onEnter calls this unconditionally, without regard to a pause requested by hand while the
    // node was off stage.
    scheduler().resumeTarget(this);
    actions().resumeTarget(this);
}

}  // namespace engine
