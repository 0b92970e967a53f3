// InputEvent: one event of a backend's input queue, at a window pixel point (top-left origin).
// Its origin tells a recording what to keep: device input and the demo player's touches are
// kept; touches made from other input are made again from it when a recording is played back.
#pragma once

#include <cstdint>

#include "engine/core/Geometry.h"

namespace engine {

enum class TouchPhase : uint8_t { Began = 0, Moved = 1, Ended = 2, Cancelled = 3 };

enum class InputKind : uint8_t { Touch = 0, BackKey = 1 };

enum class InputOrigin : uint8_t {
    Device = 0,   // the mouse, the keyboard, a test's injected input
    Demo = 1,     // the demo player's synthetic touches
    Derived = 2,  // touches made by the engine or the game from other input
};

struct InputEvent {
    InputKind kind = InputKind::Touch;
    TouchPhase phase = TouchPhase::Began;  // touches only
    int id = 0;                            // touches only: which finger
    Point pixel{};                         // touches only
    InputOrigin origin = InputOrigin::Device;
};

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
    /// The dt this frame runs with, given the backend's own.
    virtual float frameSeconds(float dt) { return dt; }
    /// The frame has run with `dt`.
    virtual void frameEnded(float) {}
};

}  // namespace engine
