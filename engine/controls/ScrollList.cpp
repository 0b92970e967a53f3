/*
 * Scrolls a menu by moving the list itself behind a fixed window given in the parent's
 * coordinates. A touch starts as an ordinary menu touch; past the drag threshold the list drops
 * the row's selection, takes the touch over and follows the finger. update turns the dragged
 * distance into a speed and, after release, spends it as a glide. Drags, glides, reveal and settle
 * all move through scrollBy, which keeps the position in range.
 */
#include "engine/controls/ScrollList.h"

#include <algorithm>
#include <cmath>

#include "engine/controls/ContentClipNode.h"
#include "engine/core/Director.h"

namespace engine {

namespace {

constexpr float kGlideDecayPerSecond = 5.0f;  // exponential slow-down of a glide
constexpr float kGlideStopSpeed = 5.0f;       // below this a glide ends

}  // namespace

ScrollList* ScrollList::create() {
    return createWithItems({});
}

ScrollList* ScrollList::createWithItems(const std::vector<MenuItem*>& items) {
    auto* list = new ScrollList();
    list->initWithItems(items);
    list->scheduleUpdateWhileRunning();
    list->setContentSize(Size());  // the list's origin is its position and its scale's centre
    return autoreleased(list);
}

void ScrollList::registerWithTouchDispatcher() {
    registerTouches(touchPriority(), false);
    tellEnclosingMenus();
}

void ScrollList::menuInsideRegistered(int priority) {
    // A row menu at -128 leaves the list at -129, while one at -200 moves it to -201. Registering
    // again reports the new priority to the enclosing menus, so nested lists move ahead in turn.
    if (priority > priority_) return;
    priority_ = priority - 1;
    if (isRunning() && isTouchEnabled()) registerWithTouchDispatcher();
}

void ScrollList::onExit() {
    touchDown_ = dragging_ = false;
    velocity_ = 0.0f;
    Menu::onExit();
}

void ScrollList::setVisibleWindow(const Rect& window) {
    window_ = window;
    hasWindow_ = true;
}

Point ScrollList::inParent(Point world) const {
    return parent() ? parent()->convertToNodeSpace(world) : world;
}

bool ScrollList::showsTouchAt(Point location) const {
    return !hasWindow_ || window_.contains(inParent(location));
}

void ScrollList::scrollRange(float& lowest, float& highest) const {
    lowest = highest = position().y;
    if (!hasWindow_ || children().empty()) return;
    Rect items = children().front()->boundingBox();
    for (Node* child : children()) items = items.unionWith(child->boundingBox());
    // The items' top and bottom in the parent, as offsets from the list's position.
    const AffineTransform toParent = nodeToParentTransform();
    // The transform includes the list's position; subtracting it makes the offsets independent of
    // how far the list is scrolled.
    const Rect inParentSpace = toParent.applyToRect(items);
    const float top = inParentSpace.maxY() - position().y;
    const float bottom = inParentSpace.minY() - position().y;
    lowest = window_.maxY() - top;                        // top item at the window's top
    // With a window from 0 to 100 and items reaching from 0 down to -300, y runs from 100 to 300.
    // Items only 40 high would give 40 here, so the maximum pins both ends to 100 and the list
    // stays at the top.
    highest = std::max(lowest, window_.minY() - bottom);  // bottom item at its bottom
}

void ScrollList::scrollBy(float dy) {
    float lowest, highest;
    scrollRange(lowest, highest);
    const float y = std::clamp(position().y + dy, lowest, highest);
    if (y != position().y + dy) velocity_ = 0.0f;  // a glide stops at the end of the range
    setPosition(position().x, y);
}

void ScrollList::reveal(const Node* node) {
    if (!hasWindow_ || !node) return;
    const Size size = node->contentSize();
    const float bottom = inParent(node->convertToWorldSpace({0, 0})).y;
    const float top = inParent(node->convertToWorldSpace({size.width, size.height})).y;
    if (top > window_.maxY()) {
        scrollBy(window_.maxY() - top);
    } else if (bottom < window_.minY()) {
        scrollBy(window_.minY() - bottom);
    }
    velocity_ = 0.0f;
}

void ScrollList::settle() {
    velocity_ = 0.0f;
    // A move by zero still clamps, which pulls a list that is out of range back in.
    scrollBy(0.0f);
}

bool ScrollList::touchBegan(Touch* touch) {
    if (touchDown_ || !isEnabled() || !isTouchable(this, touch->location()) ||
        !showsTouchAt(touch->location())) {
        return false;
    }
    touchDown_ = true;
    dragging_ = false;
    velocity_ = draggedSinceFrame_ = 0.0f;
    // The result is ignored on purpose: a touch between rows is claimed too, so a drag can start
    // there.
    Menu::touchBegan(touch);  // a row under the finger is selected until the touch drags
    return true;
}

void ScrollList::touchMoved(Touch* touch) {
    if (!touchDown_) return;
    if (!dragging_ && std::fabs(touch->location().y - touch->startLocation().y) > kDragThreshold) {
        dragging_ = true;
        // With the selection gone and dragging_ set, lifting the finger activates no row.
        releaseSelection();
        Director::shared()->touchDispatcher().takeOverTouch(this, touch);
    }
    if (!dragging_) {
        Menu::touchMoved(touch);
        return;
    }
    // Both points are converted to the parent's space, so the list keeps pace with the finger when
    // the parent is scaled.
    const float dy = inParent(touch->location()).y - inParent(touch->previousLocation()).y;
    draggedSinceFrame_ += dy;
    scrollBy(dy);
}

void ScrollList::touchEnded(Touch* touch) {
    if (!touchDown_) return;
    touchDown_ = false;
    if (dragging_) {
        dragging_ = false;  // velocity_ carries the glide on
    } else {
        Menu::touchEnded(touch);
    }
}

void ScrollList::touchCancelled(Touch* touch) {
    touchDown_ = dragging_ = false;
    velocity_ = 0.0f;
    Menu::touchCancelled(touch);
}

void ScrollList::update(float dt) {
    if (dt <= 0.0f) return;
    if (dragging_) {
        // A drag of 10 units in a 0.02 s frame measures 500; from rest the speed becomes 250, then
        // 375. A finger held still halves it each frame, so a pause before release leaves little
        // glide.
        velocity_ = 0.5f * velocity_ + 0.5f * (draggedSinceFrame_ / dt);  // smoothed drag speed
        draggedSinceFrame_ = 0.0f;
        return;
    }
    if (touchDown_ || velocity_ == 0.0f) return;
    scrollBy(velocity_ * dt);
    // The exponential makes the slow-down independent of the frame rate: from 500 units per second
    // a glide ends after about 0.92 s.
    velocity_ *= std::exp(-kGlideDecayPerSecond * dt);
    if (std::fabs(velocity_) < kGlideStopSpeed) velocity_ = 0.0f;
}

void ScrollList::beforeVisit(Renderer& renderer, const AffineTransform& nodeToWorld) {
    // The window belongs to the parent's space, so the list's own transform is undone first;
    // otherwise the window would scroll along with the items.
    if (hasWindow_) pushClipRect(renderer, nodeToWorld.after(parentToNodeTransform()), window_);
}

void ScrollList::afterVisit(Renderer& renderer, const AffineTransform&) {
    if (hasWindow_) renderer.popClip();
}

}  // namespace engine
