// Board benchmarks: the move search of every kind on full boards, typical and worst case (the
// goal is under 1 ms, so a board coming to rest never costs a frame),
// the swap board's run search, one whole-cell shift change of a slide drag (rewrite, group
// search, wobble: the goal is under 100 microseconds), and the bot soak of every kind with
// every animation and particle running but nothing drawn, reported as simulated seconds per
// wall second ("realtime_x"; the goal is at least 300).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "board/GameBoardFactory.h"
#include "engine/core/Log.h"
#include "slide/GameBoard2.h"
#include "support/BoardBot.h"
#include "support/BoardTestSupport.h"
#include "support/HeadlessRig.h"
#include "swap/GB1_sCheckChain.h"

namespace {

using Picture = BoardPicture;

// A full swap board with no run on it: four types in 2 x 2 tiles, and type 4 and 5 gems that
// give the move search a few valid swaps to weigh.
const Picture kSwapBoard = {"01010101", "23232323", "01440401", "23232323",
                            "01010101", "25232323", "05010101", "23532323"};
// A full slide board with no group, of all nine types: every one of the 128 arrangements is
// searched (the search never stops early).
const Picture kSlideBoard = {"01234567", "34567801", "67801234", "01234567",
                             "34567801", "67801234", "01234567", "34567801"};
// A full board of one type, one group of 64: the longest flood fill from every slot, in every
// arrangement (the worst case of both group searches).
const Picture kOneGroup(8, "00000000");
// A full tap board with groups of every size, as play leaves it.
const Picture kTapBoardMixed = {"00112233", "01122330", "11223300", "12233001",
                                "22330011", "23300112", "33001122", "30011223"};

struct BenchBoard {
    HeadlessRig rig;
    engine::RefPtr<GameBoardFactory> board;

    explicit BenchBoard(egGameType kind) {
        engine::setLogToStderr(false);
        loadGemSheet();
        rig.setDesignResolution(320, 480, engine::ResolutionPolicy::FixedWidth);
        board =
            engine::RefPtr<GameBoardFactory>::adopt(GameBoardFactory::createGameBoardType(kind));
        board->initWithGameParams(GAME_PARAMS{});
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(board.get(), 4);
        board->scheduleUpdate();
        rig.runScene(scene);
    }
    ~BenchBoard() { engine::setLogToStderr(true); }
};

// Runs the move search of a board loaded from `picture`.
void runMoveSearch(benchmark::State& state, egGameType kind, const Picture& picture) {
    BenchBoard b(kind);
    b.board->loadBoardFromString(saveStringOf(picture));
    srandom(1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(b.board->getValidMove());
        state.PauseTiming();
        engine::clearLog();
        state.ResumeTiming();
    }
}

void BM_SwapGetValidMove(benchmark::State& state) {
    runMoveSearch(state, egSwap, kSwapBoard);
}
BENCHMARK(BM_SwapGetValidMove)->Unit(benchmark::kMicrosecond);

void BM_SlideGetValidMove(benchmark::State& state) {
    runMoveSearch(state, egSlide, kSlideBoard);
}
BENCHMARK(BM_SlideGetValidMove)->Unit(benchmark::kMicrosecond);

void BM_SlideGetValidMoveWorst(benchmark::State& state) {
    runMoveSearch(state, egSlide, kOneGroup);
}
BENCHMARK(BM_SlideGetValidMoveWorst)->Unit(benchmark::kMicrosecond);

void BM_TapGetValidMove(benchmark::State& state) {
    runMoveSearch(state, egTap, kTapBoardMixed);
}
BENCHMARK(BM_TapGetValidMove)->Unit(benchmark::kMicrosecond);

void BM_TapGetValidMoveWorst(benchmark::State& state) {
    runMoveSearch(state, egTap, kOneGroup);
}
BENCHMARK(BM_TapGetValidMoveWorst)->Unit(benchmark::kMicrosecond);

void BM_SwapMatchSearch(benchmark::State& state) {
    BenchBoard b(egSwap);
    b.board->loadBoardFromString(saveStringOf(kSwapBoard));
    for (auto _ : state) benchmark::DoNotOptimize(GB1_sCheckChain::checkMatch3(b.board.get()));
}
BENCHMARK(BM_SwapMatchSearch);

// One iteration: the finger moves a row of the slide board from one whole cell to the next,
// back and forth, each move rewriting the second grid, searching its groups and wobbling them.
void BM_SlideShiftChange(benchmark::State& state) {
    BenchBoard b(egSlide);
    b.board->loadBoardFromString(saveStringOf(kSlideBoard));
    const engine::Point start = GameBoardFactory::positionOfBlock({0, 3});
    b.board->touchBegan(start);
    int shift = 1;
    for (auto _ : state) {
        b.board->touchMoved(engine::Point(start.x + 40.0f * shift, start.y));
        shift = shift == 1 ? 2 : 1;
        state.PauseTiming();
        engine::clearLog();
        state.ResumeTiming();
    }
    b.board->touchEnd(start);
}
BENCHMARK(BM_SlideShiftChange)->Unit(benchmark::kMicrosecond);

// One iteration: three simulated minutes of bot play on a fresh board of the kind.
void BM_BotSoak(benchmark::State& state) {
    const auto kind = static_cast<egGameType>(state.range(0));
    double simulated = 0.0, wall = 0.0;
    int moves = 0;
    unsigned seed = 1;
    for (auto _ : state) {
        srandom(seed++);
        BenchBoard b(kind);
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
BENCHMARK(BM_BotSoak)
    ->ArgName("kind")
    ->Arg(egSwap)
    ->Arg(egSlide)
    ->Arg(egTap)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
