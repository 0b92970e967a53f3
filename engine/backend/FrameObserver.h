// FrameObserver: sees and may steer every frame a backend runs: the input handed to the game,
// focus changes, the loop's sleeps and each frame's dt (a recording, a replay).
#pragma once

#include "engine/core/InputQueue.h"

namespace engine {

/// Sees and may steer every frame a backend runs (a recorder, a replay).
class FrameObserver {
public:
    virtual ~FrameObserver() = default;
    /// A frame is about to run; input queued now is handed to the game in this frame.
    virtual void frameStarting() {}
    /// One queued event is being handed to the game.
    virtual void inputDispatched(const InputEvent&) {}
    /// The application went to the background (false) or came back (true), between frames.
    virtual void focusChanged(bool) {}
    /// The loop slept this long between frames, credited to the timed selectors.
    virtual void idleCredited(double) {}
    /// The dt this frame runs with, given the backend's own.
    virtual float frameSeconds(float dt) { return dt; }
    /// The frame has run with `dt`.
    virtual void frameEnded(float) {}
};

}  // namespace engine
