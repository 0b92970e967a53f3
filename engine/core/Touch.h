// Touch: one finger (or the mouse) on the screen, in design units with the origin at the lower
// left. The touch dispatcher owns the touches; handlers see them for the length of a call.
#pragma once

#include <cstdint>

#include "engine/core/Geometry.h"

namespace engine {

class Touch {
public:
    /// The backend's id of the finger.
    int id() const { return id_; }
    /// Where the finger is now.
    Point location() const { return location_; }
    /// Where it was at the previous event.
    Point previousLocation() const { return previous_; }
    /// Where it went down.
    Point startLocation() const { return start_; }
    /// Movement since the previous event.
    Point delta() const { return location_ - previous_; }

    /// Starts the touch at `location` (the dispatcher's use).
    void begin(int id, Point location) {
        id_ = id;
        location_ = previous_ = start_ = location;
    }
    /// Moves the touch to `location` (the dispatcher's use).
    void moveTo(Point location) {
        previous_ = location_;
        location_ = location;
    }

private:
    int id_ = 0;
    Point location_;
    Point previous_;
    Point start_;
};

/// Receives targeted touches; touchBegan returns true to claim the touch.
class TouchDelegate {
public:
    virtual ~TouchDelegate() = default;
    virtual bool touchBegan(Touch* touch) = 0;
    virtual void touchMoved(Touch* touch) { (void)touch; }
    virtual void touchEnded(Touch* touch) { (void)touch; }
    virtual void touchCancelled(Touch* touch) { (void)touch; }
    /// True when it claims every touch wherever it lands (a modal dialog): the focus ring offers
    /// nothing that lies under it.
    virtual bool takesEveryTouch() const { return false; }
};

/// What a key or a pad steers with: the four directions and the key that picks (Space, Enter,
/// a pad's A).
enum class NavigationKey : uint8_t { Up = 0, Down = 1, Left = 2, Right = 3, Select = 4 };

/// Receives the back key and the navigation keys.
class KeypadDelegate {
public:
    virtual ~KeypadDelegate() = default;
    virtual void keyBackClicked() {}
    /// True while it steers with the navigation keys itself (a game board in play): the keys go
    /// to it instead of the focus ring.
    virtual bool takesNavigationKeys() const { return false; }
    /// A navigation key was pressed while it takes them.
    virtual void navigationKeyPressed(NavigationKey) {}
};

}  // namespace engine
