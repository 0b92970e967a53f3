// SdlInput: turns SDL's keyboard and game-controller events into the input queue's events, for
// the window and for a headless run that listens to pads. Arrows move, Space and Enter select,
// Escape and Backspace go back; a pad's d-pad and left stick move, A selects, B, Back and Start
// go back. Controllers are opened as they are plugged in and closed as they go; unplugging one in
// use queues a controller loss. F11 and Alt+Enter ask for fullscreen.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/InputQueue.h"

union SDL_Event;
struct _SDL_GameController;

namespace engine {

class SdlInput {
public:
    SdlInput() = default;
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    /// Starts SDL's game-controller subsystem and opens the pads already plugged in; false (after
    /// a log line) when SDL cannot.
    bool openControllers();
    /// Reads the controller events SDL holds without a window's event loop (a headless run) and
    /// queues what they mean.
    void pollControllers(InputQueue& queue);

    /// What one SDL event means for the game.
    enum class Meaning { None, Input, ToggleFullscreen };
    /// Handles a keyboard or controller event: `event` is filled when the answer is Input.
    Meaning translate(const SDL_Event& sdl, InputEvent& event);

    /// The number of controllers open.
    size_t controllerCount() const { return controllers_.size(); }

private:
    struct Controller {
        _SDL_GameController* handle;
        int32_t instance;               // SDL's joystick instance id
        int8_t stickX = 0, stickY = 0;  // the left stick's held direction per axis (-1, 0, 1)
    };

    void open(int deviceIndex);
    /// Closes the controller `instance`; true when it was open.
    bool close(int32_t instance);
    Controller* find(int32_t instance);
    /// The stick moved on one axis: a direction once it passes the threshold.
    Meaning stick(Controller& pad, bool horizontal, int16_t value, InputEvent& event);

    std::vector<Controller> controllers_;
    bool subsystemStarted_ = false;
};

}  // namespace engine
