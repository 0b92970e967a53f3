// Touch: one finger (or the mouse) on the screen, in design units with the origin at the lower
// left. The touch dispatcher owns the touches; handlers see them for the length of a call.
#pragma once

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
};

/// Receives the back key.
class KeypadDelegate {
public:
    virtual ~KeypadDelegate() = default;
    virtual void keyBackClicked() {}
};

}  // namespace engine
