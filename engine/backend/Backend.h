// Backend: what every window or headless driver shares. Input from SDL and from tests enters one
// queue in window pixels (top-left origin); dispatchInput() converts it to design units and hands
// it to the director's dispatchers at the start of a frame. The life-cycle calls raise the
// application's events in the order a real window produces them.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Geometry.h"

namespace engine {

class Application;

enum class TouchPhase : int32_t { Began = 0, Moved = 1, Ended = 2, Cancelled = 3 };

class Backend {
public:
    virtual ~Backend() = default;

    /// Sets the director's window to `pixels` and raises applicationDidFinishLaunching.
    bool launch(Application& application, Size pixels);
    /// Queues a touch event at a window pixel point.
    void queueTouch(TouchPhase phase, int id, Point windowPixel);
    /// Queues one press of the back key.
    void queueBackKey();
    /// Opens the director's frame and hands it the queued input, in arrival order.
    void dispatchInput();
    /// Focus lost or minimised: touches are cancelled, the application goes to the background.
    void enterBackground();
    /// Back in front: the application comes to the foreground.
    void enterForeground();
    /// The window closes: the application goes to the background (if not there yet) and is
    /// told it terminates, then the director ends and every scene is released.
    void close();
    /// True while the application is in the background.
    bool inBackground() const { return inBackground_; }

protected:
    Application* application_ = nullptr;

private:
    struct InputEvent {
        bool backKey;
        TouchPhase phase;
        int id;
        Point pixel;
    };

    std::vector<InputEvent> queue_;
    std::vector<InputEvent> handling_;  // swapped with queue_ so handlers may queue more
    bool inBackground_ = false;
};

}  // namespace engine
