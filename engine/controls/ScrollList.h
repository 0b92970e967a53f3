// ScrollList: a vertically scrolling menu of items seen through a window. It is drawn clipped
// to the window, takes touches only there, and shares each touch with the buttons inside its
// rows: it claims without swallowing, at a priority ahead of every menu in its rows (-129, or
// lower when a menu of a lower priority joins a row), so whatever menu a row holds, the list
// hears the touch first. Once a finger has dragged a few points it takes the touch over, so the
// buttons get `cancelled` and a drag that scrolls presses nothing; released, the list glides on
// and slows to a stop in range.
#pragma once

#include <vector>

#include "engine/controls/ClipsTouches.h"
#include "engine/controls/Menu.h"

namespace engine {

class ScrollList : public Menu, public ClipsTouches {
public:
    /// Distance (design units) a finger moves before the list takes the touch as a drag.
    static constexpr float kDragThreshold = 8.0f;

    /// An empty list. Autoreleased.
    static ScrollList* create();
    /// A list of `items` (z-order 0, in order). Autoreleased.
    static ScrollList* createWithItems(const std::vector<MenuItem*>& items);

    /// The window the list is seen through, in its parent's coordinates; until one is set the
    /// list is neither clipped nor limited.
    void setVisibleWindow(const Rect& window);
    Rect visibleWindow() const { return window_; }
    /// Puts the list in range at once: items taller than the window fill it, shorter ones
    /// start at its top. Stops any glide.
    void settle();
    /// Moves the list by `dy` in its parent's coordinates, kept in range.
    void scrollBy(float dy);
    /// True while a finger drags the list.
    bool isDragging() const { return dragging_; }
    /// The glide speed (parent units per second; 0 at rest).
    float velocity() const { return velocity_; }

    /// Ahead of every menu in the rows.
    int touchPriority() const override { return priority_; }
    bool showsTouchAt(Point location) const override;
    /// Scrolls just enough to bring `node`, a descendant, into the window.
    void reveal(const Node* node) override;
    bool touchBegan(Touch* touch) override;
    void touchMoved(Touch* touch) override;
    void touchEnded(Touch* touch) override;
    void touchCancelled(Touch* touch) override;
    void registerWithTouchDispatcher() override;
    /// Measures the drag speed and glides after release.
    void update(float dt) override;
    void onExit() override;

protected:
    /// Moves the list's priority ahead of a row's menu that would otherwise hear touches first.
    void menuInsideRegistered(int priority) override;
    void beforeVisit(Renderer& renderer, const AffineTransform& nodeToWorld) override;
    void afterVisit(Renderer& renderer, const AffineTransform& nodeToWorld) override;

private:
    /// The range of the list's y position that keeps the items filling the window.
    void scrollRange(float& lowest, float& highest) const;
    /// A world point in the parent's coordinates.
    Point inParent(Point world) const;

    Rect window_;
    int priority_ = kDefaultPriority - 1;
    bool hasWindow_ = false;
    bool touchDown_ = false;
    bool dragging_ = false;
    float draggedSinceFrame_ = 0.0f;  // parent units moved by the finger since the last update
    float velocity_ = 0.0f;
};

}  // namespace engine
