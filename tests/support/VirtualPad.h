// VirtualPad: a game controller made with SDL's virtual joystick, for tests that play with a pad:
// plugged in on construction (or plug()), unplugged on destruction (or unplug()). SDL's
// game-controller subsystem must be started (an SdlInput opened its controllers).
#pragma once

#include <SDL.h>

class VirtualPad {
public:
    VirtualPad() { plug(); }
    ~VirtualPad() { unplug(); }
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    void plug() {
        if (index_ >= 0) return;
        SDL_VirtualJoystickDesc desc;
        SDL_zero(desc);
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "Lumora test pad";
        index_ = SDL_JoystickAttachVirtualEx(&desc);
        joystick_ = index_ >= 0 ? SDL_JoystickOpen(index_) : nullptr;
    }
    void unplug() {
        if (index_ < 0) return;
        if (joystick_) SDL_JoystickClose(joystick_);
        SDL_JoystickDetachVirtual(index_);
        joystick_ = nullptr;
        index_ = -1;
    }
    bool plugged() const { return joystick_ != nullptr; }

    /// Presses and releases `button` (an SDL_GameControllerButton).
    void tap(int button) {
        SDL_JoystickSetVirtualButton(joystick_, button, 1);
        SDL_JoystickUpdate();
        SDL_JoystickSetVirtualButton(joystick_, button, 0);
        SDL_JoystickUpdate();
    }
    /// Holds the axis `axis` (an SDL_GameControllerAxis) at `value`.
    void hold(int axis, int16_t value) {
        SDL_JoystickSetVirtualAxis(joystick_, axis, value);
        SDL_JoystickUpdate();
    }

private:
    int index_ = -1;
    SDL_Joystick* joystick_ = nullptr;
};
