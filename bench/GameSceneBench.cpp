// Whole Race game frames without pixels: the board, its actions, the HUD, the clock and the
// theme's particles, with the scene player making the hinted swaps as a player does.
// - BM_RaceGameFrame: the update of one played frame, mean and worst, against the 16.7 ms
//   budget (goal: mean under 1 %).
// - BM_RaceGameSimulation: simulated seconds of play per wall second (goal: at least 300).
// - BM_RaceRestingFrameAllocations: heap allocations per frame of a resting game (board and
//   counters at rest, the clock running and its text changing once a second, the theme's
//   particles on; goal 0), with the frames that allocated and what was going on in them. The
//   first round at rest builds the gems' shine and the hint sign once; it is counted apart.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "AllocationCount.h"
#include "board/GameBoardFactory.h"
#include "engine/controls/ItemLookup.h"
#include "engine/controls/MenuItemImage.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/ClassicGameScene.h"
#include "game/CountDownTimer.h"
#include "game/ProgressBar.h"
#include "game/ScoreCounter.h"
#include "persistence/Player.h"
#include "presentation/KoMenu.h"
#include "shell/Loading.h"
#include "support/HeadlessRig.h"
#include "support/ScenePlayer.h"

namespace {

using Clock = std::chrono::steady_clock;

// A new Race game on the swap board, in play: loaded as a launch loads it, the control type
// pressed where it is drawn.
struct RaceGame {
    HeadlessRig rig;
    ScenePlayer player{rig};

    RaceGame() {
        engine::setLogToStderr(false);
        rig.setDesignResolution(320, 480, engine::ResolutionPolicy::FixedWidth);
        Player::sharedPlayer()->isHelpShown = true;
        srandom(5);
        rig.runScene(Loading::sceneLeadingTo(&ClassicGameScene::scene));
        while (!game() || game()->state < gsAskGameType) rig.step();
        rig.stepSeconds(0.3f);
        if (engine::MenuItemImage* swap = engine::findImageItem(game(), "gp_btnSwap.png")) {
            rig.tap(engine::drawnCentre(swap));
        }
        rig.stepSeconds(KoMenu::kHandlerDelay + 0.6f);  // the dialog closes, "Ready" begins
        rig.stepSeconds(2.6f);
    }
    ~RaceGame() { engine::setLogToStderr(true); }

    GameScene* game() const { return player.scene(); }
    // Keeps the clock far from 0 so that the game never ends.
    void keepTime() {
        CountDownTimer* timer = static_cast<ClassicGameScene*>(game())->timer;
        if (timer->getSecondsLeft() < 60.0f) timer->setSecondsLeft(600.0f);
    }
    bool inPlay() const { return game() && game()->state == gsPlaying; }
};

void BM_RaceGameFrame(benchmark::State& state) {
    RaceGame race;
    double worst = 0.0, total = 0.0;
    long long frames = 0;
    for (auto _ : state) {
        race.keepTime();
        const auto start = Clock::now();
        const int stepped = race.player.step();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        total += seconds;
        frames += stepped;
        worst = std::max(worst, seconds / stepped);
    }
    const double mean = total / double(frames);
    state.counters["mean_us"] = mean * 1e6;
    state.counters["worst_us"] = worst * 1e6;
    state.counters["mean_budget_percent"] = mean / (1.0 / 60) * 100;
    state.counters["worst_budget_percent"] = worst / (1.0 / 60) * 100;
    state.counters["moves"] = race.player.movesPlayed;
    state.counters["in_play"] = race.inPlay();
}
BENCHMARK(BM_RaceGameFrame)->Iterations(20000);

void BM_RaceGameSimulation(benchmark::State& state) {
    double simulated = 0.0, wall = 0.0;
    int moves = 0;
    for (auto _ : state) {
        RaceGame race;  // a whole game: 600 s of clock, "Time's Up" and the summary
        const auto start = Clock::now();
        race.player.playUntil([&] { return race.game()->state == gsGameOver; }, 700.0f);
        wall += std::chrono::duration<double>(Clock::now() - start).count();
        simulated += 600.0f;
        moves += race.player.movesPlayed;
    }
    state.counters["simulated_s_per_wall_s"] = simulated / wall;
    state.counters["moves_per_game"] = double(moves) / double(state.iterations());
}
BENCHMARK(BM_RaceGameSimulation)->Iterations(2)->Unit(benchmark::kMillisecond);

void BM_RaceRestingFrameAllocations(benchmark::State& state) {
    RaceGame race;
    GameScene* game = race.game();
    // At rest: no moves, the board in its hint state, the counters still.
    auto atRest = [&] {
        GameBoardFactory* board = game->gameBoard;
        return board && board->currentState == board->states.hint &&
               !game->scoreCounter->isScheduled(&ScoreCounter::updateScore) &&
               game->scoreCounter->tileCount == 0 &&
               game->progressBar->getPercentage() == game->progressBar->displayedPercentage;
    };
    for (int i = 0; i < 60 * 30 && !atRest(); ++i) race.rig.step();
    // The first round at rest: the first hint sign (8 s in) has come and gone, and the shine
    // waves (every 3 to 5 s) have lit every gem.
    const long long firstRoundStart = allocationCount();
    race.rig.stepSeconds(12.0f);
    const long long firstRound = allocationCount() - firstRoundStart;

    long long frames = 0, allocations = 0, allocatingFrames = 0;
    std::string firstAllocating;
    for (auto _ : state) {
        const int second =
            static_cast<int>(static_cast<ClassicGameScene*>(game)->timer->getSecondsLeft());
        const long long before = allocationCount();
        race.rig.step();
        const long long made = allocationCount() - before;
        ++frames;
        allocations += made;
        if (made > 0) {
            ++allocatingFrames;
            char line[96];
            std::snprintf(line, sizeof line, "%s%lld@%lld(%ds)", firstAllocating.empty() ? "" : " ",
                          made, frames, second);
            firstAllocating += line;
        }
    }
    state.counters["allocs_per_frame"] = double(allocations) / double(frames);
    state.counters["allocating_frames"] = double(allocatingFrames);
    state.counters["first_round_allocs"] = double(firstRound);
    state.counters["at_rest"] = atRest();
    if (!firstAllocating.empty()) state.SetLabel(firstAllocating);
}
BENCHMARK(BM_RaceRestingFrameAllocations)->Iterations(60 * 20);

}  // namespace
