// Drawing the game's own screens on the 640 x 960 software canvas, frame after frame as a window
// draws them: the main menu (its clouds, glowing particles, title and buttons), a Zen game on the
// swap board at rest and the shop, each loaded as a launch loads it. Each frame is stepped, then
// drawn (only the area that changed, as in a window); counters: milliseconds of drawing per frame
// (mean and worst), their share of the 16.7 ms budget, and the share of the canvas redrawn.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "engine/controls/ItemLookup.h"
#include "engine/controls/MenuItemImage.h"
#include "engine/core/Log.h"
#include "game/EndlessGameScene.h"
#include "game/GameScene.h"
#include "persistence/Player.h"
#include "presentation/KoMenu.h"
#include "screens/ShopScene.h"
#include "shell/Loading.h"
#include "shell/MainMenu.h"
#include "support/HeadlessRig.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kFrameBudgetMs = 1000.0 / 60.0;

// The game loaded as a launch loads it, then one screen running.
struct Screen {
    HeadlessRig rig;

    explicit Screen(engine::Scene* (*next)()) {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        engine::setLogToStderr(false);
        rig.setDesignResolution(320, 480, engine::ResolutionPolicy::FixedWidth);
        Player::sharedPlayer()->isHelpShown = true;
        srandom(5);
        rig.runScene(Loading::sceneLeadingTo(next));
        rig.stepSeconds(3.0f);  // loaded, and the screen's opening moves are over
    }
    ~Screen() { engine::setLogToStderr(true); }
};

// Steps and draws a frame per iteration.
void measureScreen(benchmark::State& state, HeadlessRig& rig) {
    engine::Renderer& renderer = rig.backend().renderer();
    renderer.setViewTransform(engine::designToCanvasTransform());
    double drawnMs = 0.0, worstMs = 0.0, redrawn = 0.0;
    const double canvas = static_cast<double>(renderer.canvasWidth()) * renderer.canvasHeight();
    for (auto _ : state) {
        rig.step();
        const auto start = Clock::now();
        const bool sent = renderer.drawScene(rig.runningScene());
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        drawnMs += ms;
        worstMs = std::max(worstMs, ms);
        for (const engine::PixelRect& area : renderer.changedAreas()) {
            if (sent) redrawn += static_cast<double>(area.w) * area.h / canvas;
        }
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["draw_ms"] = drawnMs / frames;
    state.counters["worst_ms"] = worstMs;
    state.counters["budget_share"] = drawnMs / frames / kFrameBudgetMs;
    state.counters["redrawn_share"] = redrawn / frames;
}

void BM_DrawMainMenu(benchmark::State& state) {
    Screen screen(&MainMenu::scene);
    measureScreen(state, screen.rig);
}

void BM_DrawZenGame(benchmark::State& state) {
    Screen screen(&EndlessGameScene::scene);
    auto* game = HeadlessRig::findChild<GameScene>(screen.rig.runningScene());
    if (engine::MenuItemImage* swap =
            game ? engine::findImageItem(game, "gp_btnSwap.png") : nullptr) {
        screen.rig.tap(engine::drawnCentre(swap));
    }
    screen.rig.stepSeconds(KoMenu::kHandlerDelay + 3.0f);  // the dialog closes, "Ready" is over
    measureScreen(state, screen.rig);
}

void BM_DrawShop(benchmark::State& state) {
    Screen screen(&ShopScene::scene);
    measureScreen(state, screen.rig);
}

}  // namespace

BENCHMARK(BM_DrawMainMenu)->Iterations(600)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawZenGame)->Iterations(600)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawShop)->Iterations(600)->Unit(benchmark::kMillisecond);
