// Keys and pads as SDL reports them become the input queue's navigation, back and controller
// events: a table of key presses, then a virtual game controller plugged in, played and pulled.
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/backend/SdlInput.h"
#include "support/VirtualPad.h"

using namespace engine;
using Meaning = SdlInput::Meaning;

namespace {

SDL_Event keyDown(SDL_Keycode sym, Uint16 mod = KMOD_NONE, bool repeat = false) {
    SDL_Event event;
    // SDL_Event is a union, so the whole of it is zeroed before the key fields are set; otherwise
    // translate() could read leftover stack bytes.
    SDL_zero(event);
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = sym;
    event.key.keysym.mod = mod;
    event.key.repeat = repeat ? 1 : 0;
    return event;
}

TEST(SdlInput, KeysMoveSelectGoBackAndAskForFullscreen) {
    // Kind is compared only when the meaning is Input, and key only when the kind is Navigation.
    // The Touch and Up in the other rows just fill the fields.
    struct Case {
        const char* what;
        SDL_Event event;
        Meaning meaning;
        InputKind kind;
        NavigationKey key;
    };
    // Auto-repeat is judged per key: a held arrow still navigates, while a held Enter means None,
    // so one long press cannot select again and again. Alt+Enter carries the same key code as
    // Enter, and only the modifier turns it into the fullscreen toggle.
    const Case cases[] = {
        {"up", keyDown(SDLK_UP), Meaning::Input, InputKind::Navigation, NavigationKey::Up},
        {"held down", keyDown(SDLK_DOWN, KMOD_NONE, true), Meaning::Input, InputKind::Navigation,
         NavigationKey::Down},
        {"left", keyDown(SDLK_LEFT), Meaning::Input, InputKind::Navigation, NavigationKey::Left},
        {"right", keyDown(SDLK_RIGHT), Meaning::Input, InputKind::Navigation, NavigationKey::Right},
        {"space", keyDown(SDLK_SPACE), Meaning::Input, InputKind::Navigation,
         NavigationKey::Select},
        {"enter", keyDown(SDLK_RETURN), Meaning::Input, InputKind::Navigation,
         NavigationKey::Select},
        {"held enter", keyDown(SDLK_RETURN, KMOD_NONE, true), Meaning::None, InputKind::Touch,
         NavigationKey::Up},
        {"escape", keyDown(SDLK_ESCAPE), Meaning::Input, InputKind::BackKey, NavigationKey::Up},
        {"backspace", keyDown(SDLK_BACKSPACE), Meaning::Input, InputKind::BackKey,
         NavigationKey::Up},
        {"F11", keyDown(SDLK_F11), Meaning::ToggleFullscreen, InputKind::Touch, NavigationKey::Up},
        {"alt+enter", keyDown(SDLK_RETURN, KMOD_LALT), Meaning::ToggleFullscreen, InputKind::Touch,
         NavigationKey::Up},
        {"a letter", keyDown(SDLK_q), Meaning::None, InputKind::Touch, NavigationKey::Up},
    };
    // One SdlInput translates all the rows in turn, so a key's result must not depend on the keys
    // before it.
    SdlInput input;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        InputEvent event;
        ASSERT_EQ(input.translate(c.event, event), c.meaning);
        if (c.meaning != Meaning::Input) continue;
        EXPECT_EQ(event.kind, c.kind);
        EXPECT_EQ(event.origin, InputOrigin::Device);
        if (c.kind == InputKind::Navigation) {
            EXPECT_EQ(event.key, c.key);
        }
    }
}

// What the pad's events queued, as (kind, key) pairs.
std::vector<std::pair<InputKind, NavigationKey>> poll(SdlInput& input) {
    // The queue is new on each call, so the answer holds only what this poll queued. Whatever must
    // last between polls, such as a stick still being held, has to live in the SdlInput.
    InputQueue queue;
    input.pollControllers(queue);
    std::vector<InputEvent> events;
    queue.takeAll(events);
    std::vector<std::pair<InputKind, NavigationKey>> heard;
    for (const InputEvent& e : events) heard.emplace_back(e.kind, e.key);
    return heard;
}

TEST(SdlInput, AGamepadIsOpenedWhenPluggedHeardAndLostWhenPulled) {
    SdlInput input;
    // Controllers are opened before the pad exists, so the pad has to be picked up while running.
    // The first poll queues no event for it, yet the count is 1 afterwards.
    ASSERT_TRUE(input.openControllers());
    VirtualPad pad;
    ASSERT_TRUE(pad.plugged()) << SDL_GetError();
    using Heard = std::vector<std::pair<InputKind, NavigationKey>>;
    EXPECT_EQ(poll(input), Heard{});
    EXPECT_EQ(input.controllerCount(), 1u);

    const struct {
        int button;
        InputKind kind;
        NavigationKey key;
    } buttons[] = {
        {SDL_CONTROLLER_BUTTON_A, InputKind::Navigation, NavigationKey::Select},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, InputKind::Navigation, NavigationKey::Up},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, InputKind::Navigation, NavigationKey::Right},
        {SDL_CONTROLLER_BUTTON_B, InputKind::BackKey, NavigationKey::Up},
        {SDL_CONTROLLER_BUTTON_START, InputKind::BackKey, NavigationKey::Up},
    };
    // A tap must give exactly one event, so the release adds nothing. Here poll() returns the key
    // as well, so the Up beside BackKey really is compared.
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.button);
        pad.tap(b.button);
        EXPECT_EQ(poll(input), (Heard{{b.kind, b.key}}));
    }

    // The stick counts once as it passes half its travel, and again only after it came back.
    pad.hold(SDL_CONTROLLER_AXIS_LEFTX, 30000);
    EXPECT_EQ(poll(input), (Heard{{InputKind::Navigation, NavigationKey::Right}}));
    pad.hold(SDL_CONTROLLER_AXIS_LEFTX, 12000);  // between the thresholds: still held
    pad.hold(SDL_CONTROLLER_AXIS_LEFTX, 31000);
    // 12000 of 32767 is below half travel but does not release the stick, so the climb back to
    // 31000 is no second press.
    EXPECT_EQ(poll(input), Heard{});
    pad.hold(SDL_CONTROLLER_AXIS_LEFTX, 0);
    // SDL's vertical axis is negative upwards, so -30000 reads as Up. Centring the other axis
    // first queues nothing of its own.
    pad.hold(SDL_CONTROLLER_AXIS_LEFTY, -30000);
    EXPECT_EQ(poll(input), (Heard{{InputKind::Navigation, NavigationKey::Up}}));

    pad.unplug();
    EXPECT_EQ(poll(input), (Heard{{InputKind::ControllerLost, NavigationKey::Up}}));
    EXPECT_EQ(input.controllerCount(), 0u);
}

}  // namespace
