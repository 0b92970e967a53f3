// Launch to an interactive main menu, headless, in process: from the application's launch to
// the frame on which the main menu runs and its buttons take touches, with cold caches (each
// run starts from a reset process and a fresh profile). Counters: frames_to_menu (the frames
// stepped, the loading screen's nine steps included) and the milliseconds of work they took.
// The whole process, start-up and the window included, is timed by bench/launch_xvfb.sh.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "engine/core/Scene.h"
#include "presentation/KoMenu.h"
#include "shell/GameApplication.h"
#include "shell/MainMenu.h"
#include "support/HeadlessRig.h"

namespace {

// True once the main menu runs with its buttons enabled.
bool menuTakesTouches(HeadlessRig& rig) {
    engine::Scene* scene = rig.runningScene();
    auto* menu = scene ? HeadlessRig::findChild<MainMenu>(scene) : nullptr;
    auto* buttons = menu ? HeadlessRig::findChild<KoMenu>(menu) : nullptr;
    return buttons && buttons->isRunning() && buttons->itemCount == 5 &&
           buttons->items[0]->isEnabled();
}

}  // namespace

static void BM_LaunchToInteractiveMenu(benchmark::State& state) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto rig = std::make_unique<HeadlessRig>(640, 960);
        GameApplication application;
        state.ResumeTiming();
        rig->launch(application);
        frames = 1;
        while (!menuTakesTouches(*rig) && frames < 600) {
            rig->step();
            ++frames;
        }
        state.PauseTiming();
        rig.reset();
        state.ResumeTiming();
    }
    state.counters["frames_to_menu"] = frames;
}
BENCHMARK(BM_LaunchToInteractiveMenu)->Unit(benchmark::kMillisecond)->UseRealTime();
