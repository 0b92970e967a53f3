// DemoSession: the main menu's demo game. When the menu has been left untouched it switches the
// whole game, between two frames and through the one reset, onto a scratch profile of its own
// with no social network, and launches a game of a mode and control type of its choosing that
// the demo player plays; any input from a device, the game's end or a few minutes bring the
// player's own game back the same way, at its main menu. The player's store is not written
// meanwhile. On a replay the switches happen where the recording had them, and the recorded
// touches play the demo game (there is no demo player).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ScratchDirectory.h"
#include "demo/DemoPlayer.h"
#include "demo/DemoRandom.h"
#include "engine/core/Geometry.h"
#include "shell/GameApplication.h"
#include "social/PictureLoader.h"

namespace engine {
class Backend;
}
class Host;
class HostCallbackObserver;

class DemoSession {
public:
    /// A demo game ends after this long, at the latest.
    static constexpr float kLongestDemoSeconds = 180.0f;

    /// Demo games for the game run in `backend`, their choices seeded by `seed`; `playsItself`
    /// false on a replay (the recorded touches play).
    DemoSession(engine::Backend& backend, uint64_t seed, bool playsItself);
    ~DemoSession();
    DemoSession(const DemoSession&) = delete;
    DemoSession& operator=(const DemoSession&) = delete;

    /// Offers the demo to the main menu and watches every frame's start.
    void attach();
    /// Before the backend closes: back on the player's profile, so the close saves there.
    void finish();
    /// True while a demo game runs.
    bool active() const { return active_; }

private:
    // What the process was set up with beyond the game itself, kept across the one reset.
    struct Setup {
        std::vector<std::string> searchPaths;
        std::string writableDirectory;
        Host* host = nullptr;
        HostCallbackObserver* callbackObserver = nullptr;
        PictureSettings pictures;
        std::optional<long> pinnedClock;
        engine::Size framePixels;
    };

    void beforeInput();
    /// The one reset, then `setup` again on `writableDirectory`.
    void resetOnto(const Setup& setup, const std::string& writableDirectory, Host* host);
    void switchToDemo();
    void switchToPlayer(bool relaunch);
    /// True when the demo game is over (a Race ended) or has run its time.
    bool demoIsDone() const;

    engine::Backend& backend_;
    DemoRandom random_;
    bool playsItself_;
    Setup player_;  // the player's own set-up, while a demo runs
    std::unique_ptr<ScratchDirectory> scratch_;
    std::unique_ptr<GameApplication> application_;  // the game launched by the last switch
    std::unique_ptr<DemoPlayer> demoPlayer_;
    bool requested_ = false;
    bool active_ = false;
};
