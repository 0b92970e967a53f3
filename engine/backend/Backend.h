// Backend: what every window or headless driver shares. Input from SDL and from tests enters the
// director's input queue in window pixels (top-left origin); each frame (runFrame) first hands it
// to the dispatchers in design units (navigation keys to the layers, then to the focus ring),
// then runs the director. The life-cycle calls
// raise the application's events in the order a real window produces them. A frame observer
// sees every frame, event and focus change (recording) and may steer them (replay).
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/backend/FrameObserver.h"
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
    /// Queues one press of a navigation key (a direction, select).
    void queueNavigation(NavigationKey key);
    /// Queues the loss of a game controller.
    void queueControllerLost();
    /// Runs one frame: the queued input first, in arrival order, then the director by `dt` (or
    /// the dt the frame observer answers).
    void runFrame(float dt);
    /// Opens the director's frame and hands it the queued input, in arrival order.
    void dispatchInput();
    /// The observer of every frame from now on (null: none); not owned.
    void setFrameObserver(FrameObserver* observer) { observer_ = observer; }
    /// Runs at the start of every frame, after the frame observer and before the input is handed
    /// out: the place to switch what the backend runs (a demo game). Null: nothing.
    void setBeforeInput(std::function<void()> hook) { beforeInput_ = std::move(hook); }
    /// The loop slept `seconds` waiting for work: the timed selectors are credited with it.
    void creditIdleTime(double seconds);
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
    /// The window is about to close (before the application goes to the background).
    virtual void willClose() {}

    Application* application_ = nullptr;

private:
    void dispatch(const InputEvent& event);

    std::vector<InputEvent> handling_;  // taken from the queue, so handlers may queue more
    FrameObserver* observer_ = nullptr;
    std::function<void()> beforeInput_;
    bool inBackground_ = false;
};

}  // namespace engine
