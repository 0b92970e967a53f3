/*
 * Turns an SDL keyboard or pad event into at most one event for the game, through translate, which
 * can be fed one event at a time or by pollControllers. Open pads sit in one list keyed by SDL's
 * instance id, and button and stick events from a pad outside it are dropped. Each pad remembers
 * the direction its stick holds per axis, so one push gives one event rather than a stream.
 * pollControllers does nothing until openControllers has succeeded.
 */
#include "engine/backend/SdlInput.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

namespace {

// The left stick counts as a direction past half its travel and lets go under a quarter, so a
// stick resting near the threshold does not chatter.
constexpr int16_t kStickPress = 16384;
constexpr int16_t kStickRelease = 8192;

InputEvent navigation(NavigationKey key) {
    InputEvent event;
    event.kind = InputKind::Navigation;
    event.key = key;
    return event;
}

InputEvent kindOnly(InputKind kind) {
    InputEvent event;
    event.kind = kind;
    return event;
}

}  // namespace

// The pads are closed while their subsystem still runs; the subsystem is stopped only if this
// object started it.
SdlInput::~SdlInput() {
    for (Controller& pad : controllers_) SDL_GameControllerClose(pad.handle);
    if (subsystemStarted_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool SdlInput::openControllers() {
    if (subsystemStarted_) return true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        log("game controllers unavailable: %s", SDL_GetError());
        return false;
    }
    // Set only after SDL has agreed: a failed start can be tried again, and the destructor does
    // not stop what never started.
    subsystemStarted_ = true;
    // Pads plugged in before now also arrive as "device added" events; opening twice is harmless.
    for (int i = 0; i < SDL_NumJoysticks(); ++i) open(i);
    return true;
}

void SdlInput::pollControllers(InputQueue& queue) {
    if (!subsystemStarted_) return;
    SDL_GameControllerUpdate();
    SDL_Event sdl;
    InputEvent event;
    // Takes only events in the controller range out of SDL's queue, one at a time, until none is
    // left. Keyboard events are outside that range, so a fullscreen request cannot come up here.
    while (SDL_PeepEvents(&sdl, 1, SDL_GETEVENT, SDL_CONTROLLERAXISMOTION,
                          SDL_CONTROLLERDEVICEREMAPPED) > 0) {
        if (translate(sdl, event) == Meaning::Input) queue.push(event);
    }
    // Without a window's event loop nothing else reads the raw joystick events.
    SDL_FlushEvents(SDL_JOYAXISMOTION, SDL_JOYBATTERYUPDATED);
}

// The device index is only a position in SDL's current list and shifts as pads come and go, so the
// pad is stored under its instance id, which stays the same while it is connected.
void SdlInput::open(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    const int32_t instance = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    // A pad found at startup is announced again by its "device added" event; this check keeps it
    // from entering the list twice.
    if (find(instance)) return;
    SDL_GameController* handle = SDL_GameControllerOpen(deviceIndex);
    if (!handle) {
        log("game controller %d cannot be opened: %s", deviceIndex, SDL_GetError());
        return;
    }
    controllers_.push_back({handle, instance});
    log("game controller connected: %s", SDL_GameControllerName(handle));
}

bool SdlInput::close(int32_t instance) {
    Controller* pad = find(instance);
    if (!pad) return false;
    // The name is read through the handle, so the log line has to come before the close.
    log("game controller disconnected: %s", SDL_GameControllerName(pad->handle));
    SDL_GameControllerClose(pad->handle);
    // The pointer's distance from the start of the array is the index to erase. Pointers from find
    // are stale after this, as they may be after open adds a pad.
    controllers_.erase(controllers_.begin() + (pad - controllers_.data()));
    return true;
}

SdlInput::Controller* SdlInput::find(int32_t instance) {
    auto it = std::find_if(controllers_.begin(), controllers_.end(),
                           [instance](const Controller& c) { return c.instance == instance; });
    return it == controllers_.end() ? nullptr : &*it;
}

// Reports only a change of direction. A jump from one side straight to the other counts as a fresh
// push, because the new direction differs from the held one.
SdlInput::Meaning SdlInput::stick(Controller& pad, bool horizontal, int16_t value,
                                  InputEvent& event) {
    int8_t& held = horizontal ? pad.stickX : pad.stickY;
    // Between the two thresholds the held direction stands. For example 20000 gives 1, falling
    // back to 10000 keeps 1 and reports nothing, and 8000 gives 0, after which the next push
    // counts again.
    const int8_t now = value >= kStickPress                                ? 1
                       : value <= -kStickPress                             ? -1
                       : (value > -kStickRelease && value < kStickRelease) ? 0
                                                                           : held;
    if (now == held) return Meaning::None;
    held = now;
    // Letting go is recorded above but is no input of its own.
    if (now == 0) return Meaning::None;
    // SDL's stick y grows downwards.
    event = navigation(horizontal ? (now > 0 ? NavigationKey::Right : NavigationKey::Left)
                                  : (now > 0 ? NavigationKey::Down : NavigationKey::Up));
    return Meaning::Input;
}

// Writes `event` only when it answers Input; with the other answers the caller must not read it,
// as it may still hold the previous event.
SdlInput::Meaning SdlInput::translate(const SDL_Event& sdl, InputEvent& event) {
    switch (sdl.type) {
        case SDL_KEYDOWN: {
            const SDL_Keycode key = sdl.key.keysym.sym;
            const bool alt = (sdl.key.keysym.mod & KMOD_ALT) != 0;
            // Tested before the plain keys, since Enter with Alt held would otherwise select.
            // Repeats are swallowed so that holding the key does not flip the window back and
            // forth.
            if (key == SDLK_F11 || (alt && (key == SDLK_RETURN || key == SDLK_KP_ENTER))) {
                return sdl.key.repeat ? Meaning::None : Meaning::ToggleFullscreen;
            }
            // Held arrows repeat; the keys that press or go back do not.
            switch (key) {
                case SDLK_UP:
                    event = navigation(NavigationKey::Up);
                    return Meaning::Input;
                case SDLK_DOWN:
                    event = navigation(NavigationKey::Down);
                    return Meaning::Input;
                case SDLK_LEFT:
                    event = navigation(NavigationKey::Left);
                    return Meaning::Input;
                case SDLK_RIGHT:
                    event = navigation(NavigationKey::Right);
                    return Meaning::Input;
                default:
                    break;
            }
            // Placed after the arrows and before the other keys: a held arrow keeps moving, while
            // a held Enter or Escape acts once.
            if (sdl.key.repeat) return Meaning::None;
            if (key == SDLK_SPACE || key == SDLK_RETURN || key == SDLK_KP_ENTER) {
                event = navigation(NavigationKey::Select);
                return Meaning::Input;
            }
            if (key == SDLK_ESCAPE || key == SDLK_BACKSPACE || key == SDLK_AC_BACK) {
                event = kindOnly(InputKind::BackKey);
                return Meaning::Input;
            }
            return Meaning::None;
        }
        case SDL_CONTROLLERDEVICEADDED:
            // For an added device `which` is a device index; in the removal, button and axis
            // events it is the instance id. The two must not be mixed up.
            open(sdl.cdevice.which);
            return Meaning::None;
        case SDL_CONTROLLERDEVICEREMOVED:
            // A loss is reported only for a pad that was open here, so unplugging some other
            // joystick does not disturb the game.
            if (!close(sdl.cdevice.which)) return Meaning::None;
            event = kindOnly(InputKind::ControllerLost);
            return Meaning::Input;
        case SDL_CONTROLLERBUTTONDOWN:
            if (!find(sdl.cbutton.which)) return Meaning::None;
            switch (sdl.cbutton.button) {
                case SDL_CONTROLLER_BUTTON_DPAD_UP:
                    event = navigation(NavigationKey::Up);
                    return Meaning::Input;
                case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
                    event = navigation(NavigationKey::Down);
                    return Meaning::Input;
                case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
                    event = navigation(NavigationKey::Left);
                    return Meaning::Input;
                case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
                    event = navigation(NavigationKey::Right);
                    return Meaning::Input;
                case SDL_CONTROLLER_BUTTON_A:
                    event = navigation(NavigationKey::Select);
                    return Meaning::Input;
                case SDL_CONTROLLER_BUTTON_B:
                case SDL_CONTROLLER_BUTTON_BACK:
                case SDL_CONTROLLER_BUTTON_START:
                    event = kindOnly(InputKind::BackKey);
                    return Meaning::Input;
                default:
                    return Meaning::None;
            }
        case SDL_CONTROLLERAXISMOTION: {
            Controller* pad = find(sdl.caxis.which);
            if (!pad) return Meaning::None;
            if (sdl.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
                return stick(*pad, true, sdl.caxis.value, event);
            if (sdl.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
                return stick(*pad, false, sdl.caxis.value, event);
            return Meaning::None;
        }
        default:
            return Meaning::None;
    }
}

}  // namespace engine
