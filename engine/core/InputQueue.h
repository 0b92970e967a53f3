// InputQueue: the input waiting for the next frame, in window pixels (top-left origin). The
// backend puts the mouse, keys and pads in, and so may the game (the demo player, a cursor
// pressing what it points at); the backend hands all of it to the dispatchers, in arrival order,
// at the start of the next frame. An event's origin tells a recording what to keep: device input
// and the demo player's touches are kept; touches made from other input are made again from it
// when a recording is played back.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Touch.h"

namespace engine {

enum class TouchPhase : uint8_t { Began = 0, Moved = 1, Ended = 2, Cancelled = 3 };

enum class InputKind : uint8_t {
    Touch = 0,
    BackKey = 1,
    Navigation = 2,      // a direction or the select key, from the keyboard or a pad
    ControllerLost = 3,  // a game controller was unplugged
};

enum class InputOrigin : uint8_t {
    Device = 0,   // the mouse, the keyboard, a pad, a test's injected input
    Demo = 1,     // the demo player's synthetic touches
    Derived = 2,  // touches made by the engine or the game from other input
};

struct InputEvent {
    InputKind kind = InputKind::Touch;
    TouchPhase phase = TouchPhase::Began;  // touches only
    int id = 0;                            // touches only: which finger
    Point pixel{};                         // touches only
    InputOrigin origin = InputOrigin::Device;
    NavigationKey key = NavigationKey::Up;  // navigation only
};

class InputQueue {
public:
    void push(const InputEvent& event) { events_.push_back(event); }
    /// Queues a touch at the window pixel point `pixel`.
    void pushTouch(TouchPhase phase, int id, Point pixel, InputOrigin origin) {
        events_.push_back({InputKind::Touch, phase, id, pixel, origin, NavigationKey::Up});
    }
    /// Moves everything queued into `out` (cleared first); what is queued meanwhile waits.
    void takeAll(std::vector<InputEvent>& out) {
        out.clear();
        out.swap(events_);
    }
    void clear() { events_.clear(); }
    /// True when an event of `origin` waits.
    bool holds(InputOrigin origin) const {
        for (const InputEvent& e : events_) {
            if (e.origin == origin) return true;
        }
        return false;
    }
    bool empty() const { return events_.empty(); }

private:
    std::vector<InputEvent> events_;
};

}  // namespace engine
