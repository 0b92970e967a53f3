// GameApplication: the game's answers to the engine's three life-cycle events. Launch fits the
// 320 x 480 design resolution to the window and runs the first scene; going to the background
// pauses the loop and the sound and saves (the game in progress, or else the profile); coming
// back resumes the loop and the sound.
#pragma once

#include <functional>
#include <optional>
#include <utility>

#include "engine/core/Application.h"

namespace engine {
class Scene;
}
class GameStateSaver;

class GameApplication : public engine::Application {
public:
    /// Makes the scene that follows the loading screen.
    using SceneMaker = std::function<engine::Scene*()>;

    /// A game whose launch seeds the random generator with `seed` (a repeatable run), or with
    /// the clock when none is given, and whose loading screen leads to the scene `afterLoading`
    /// makes (none given: the main menu).
    explicit GameApplication(std::optional<unsigned> seed = std::nullopt,
                             SceneMaker afterLoading = nullptr)
        : seed_(seed), afterLoading_(std::move(afterLoading)) {}

    /// Seeds the random generator, then: design resolution by the window's shape, content
    /// scale 1, 60 frames a second, the host's requests applied every frame, libcurl set up for
    /// the picture downloads, then the loading screen.
    bool applicationDidFinishLaunching() override;
    /// Stops the loop, pauses music and effects, pauses a game in play and saves the game layer
    /// (tag 100), or else the profile.
    void applicationDidEnterBackground() override;
    /// A controller unplugged: a game in play pauses.
    void applicationControllerLost() override;
    /// Restarts the loop, resumes music and effects.
    void applicationWillEnterForeground() override;
    /// Stops and joins the picture downloads and tears libcurl down, before the engine ends.
    void applicationWillTerminate() override;

    /// Sets what saves the profile when no game is on screen; null puts back the default, the
    /// player profile's save.
    static void setProfileSaver(std::function<void()> saver);
    /// Sets what starts a demo game (the host's: it plays on a profile of its own); null: the
    /// game has no demo.
    static void setDemoStarter(std::function<void()> starter);
    /// Asks for a demo game (the main menu, left untouched); nothing without a demo starter.
    static void startDemo();

private:
    /// The game layer of the running scene (tag 100), or null.
    static GameStateSaver* runningGame();
    static std::function<void()>& profileSaver();
    static std::function<void()>& demoStarter();

    std::optional<unsigned> seed_;
    SceneMaker afterLoading_;
};
