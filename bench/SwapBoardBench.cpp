// Swap board benchmarks: the move search and the match search on full boards (nanoseconds per
// call), and the bot soak with every animation and particle running but nothing drawn,
// reported as simulated seconds per wall second ("realtime_x"; the goal is at least 300).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

#include "board/GameBoardFactory.h"
#include "engine/core/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "support/BoardBot.h"
#include "support/HeadlessRig.h"
#include "swap/GB1_sCheckChain.h"
#include "swap/GameBoard1.h"

namespace {

// A full board with no run on it: four types in 2 x 2 tiles, and type 4 and 5 gems that give
// the move search a few valid swaps to weigh.
const char* const kFullBoard =
    "~0,1,0,0~1,1,0,0~0,1,0,0~1,1,0,0~0,1,0,0~1,1,0,0~0,1,0,0~1,1,0,0"
    "~2,1,0,0~3,1,0,0~2,1,0,0~3,1,0,0~2,1,0,0~3,1,0,0~2,1,0,0~3,1,0,0"
    "~0,1,0,0~1,1,0,0~4,1,0,0~4,1,0,0~0,1,0,0~4,1,0,0~0,1,0,0~1,1,0,0"
    "~2,1,0,0~3,1,0,0~2,1,0,0~3,1,0,0~2,1,0,0~3,1,0,0~2,1,0,0~3,1,0,0"
    "~0,1,0,0~1,1,0,0~0,1,0,0~1,1,0,0~0,1,0,0~1,1,0,0~0,1,0,0~1,1,0,0"
    "~2,1,0,0~5,1,0,0~2,1,0,0~3,1,0,0~2,1,0,0~3,1,0,0~2,1,0,0~3,1,0,0"
    "~0,1,0,0~5,1,0,0~0,1,0,0~1,1,0,0~0,1,0,0~1,1,0,0~0,1,0,0~1,1,0,0"
    "~2,1,0,0~3,1,0,0~5,1,0,0~3,1,0,0~2,1,0,0~3,1,0,0~2,1,0,0~3,1,0,0";

struct BenchBoard {
    HeadlessRig rig;
    engine::RefPtr<GameBoard1> board;

    BenchBoard() {
        engine::setLogToStderr(false);
        engine::FileUtils::shared().addSearchPath(LUMORA_RESOURCE_DIR);
        engine::SpriteFrameCache::shared().addSpriteFramesWithFile("tiles_default.plist");
        board = engine::RefPtr<GameBoard1>::adopt(
            static_cast<GameBoard1*>(GameBoardFactory::createGameBoardType(egSwap)));
        board->initWithGameParams(GAME_PARAMS{});
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(board.get(), 4);
        board->scheduleUpdate();
        rig.runScene(scene);
    }
    ~BenchBoard() { engine::setLogToStderr(true); }
};

void BM_GetValidMove(benchmark::State& state) {
    BenchBoard b;
    b.board->loadBoardFromString(kFullBoard);
    srandom(1);
    for (auto _ : state) benchmark::DoNotOptimize(b.board->getValidMove());
}
BENCHMARK(BM_GetValidMove);

void BM_MatchSearch(benchmark::State& state) {
    BenchBoard b;
    b.board->loadBoardFromString(kFullBoard);
    for (auto _ : state) benchmark::DoNotOptimize(GB1_sCheckChain::checkMatch3(b.board.get()));
}
BENCHMARK(BM_MatchSearch);

// One iteration: three simulated minutes of bot play from a fresh board.
void BM_BotSoak(benchmark::State& state) {
    double simulated = 0.0, wall = 0.0;
    int moves = 0;
    unsigned seed = 1;
    for (auto _ : state) {
        srandom(seed++);
        BenchBoard b;
        BoardBot bot(b.board.get());
        b.board->startGame();
        const int frames = 180 * 60;
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < frames; ++i) {
            b.rig.step(1);
            bot.afterFrame(1.0f / 60.0f);
        }
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        simulated += frames / 60.0;
        moves += bot.movesPlayed;
    }
    state.counters["realtime_x"] = simulated / wall;
    // The bot's moves per three minutes, to show it played.
    state.counters["moves"] = benchmark::Counter(moves, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_BotSoak)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
