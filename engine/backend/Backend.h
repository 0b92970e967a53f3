// Backend: what every window or headless driver shares. Input from SDL and from tests enters one
// queue in window pixels (top-left origin); each frame (runFrame) first converts it to design
// units and hands it to the director's dispatchers, then runs the director. The life-cycle calls
// raise the application's events in the order a real window produces them. A frame observer
// sees every frame, event and focus change (recording) and may steer them (replay).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/backend/InputEvent.h"
#include "engine/core/Geometry.h"

namespace engine {

class Application;

class Backend {
public:
    virtual ~Backend() = default;

    /// Sets the director's window to `pixels` and raises applicationDidFinishLaunching.
    bool launch(Application& application, Size pixels);
    /// Queues an input event for the next frame.
    void queue(const InputEvent& event);
    /// Queues a touch event at a window pixel point.
    void queueTouch(TouchPhase phase, int id, Point windowPixel,
                    InputOrigin origin = InputOrigin::Device);
    /// Queues one press of the back key.
    void queueBackKey(InputOrigin origin = InputOrigin::Device);
    /// Runs one frame: the queued input first, in arrival order, then the director by `dt` (or
    /// the dt the frame observer answers).
    void runFrame(float dt);
    /// Opens the director's frame and hands it the queued input, in arrival order.
    void dispatchInput();
    /// The observer of every frame from now on (null: none); not owned.
    void setFrameObserver(FrameObserver* observer) { observer_ = observer; }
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
    std::vector<InputEvent> queue_;
    std::vector<InputEvent> handling_;  // swapped with queue_ so handlers may queue more
    FrameObserver* observer_ = nullptr;
    bool inBackground_ = false;
};

}  // namespace engine
