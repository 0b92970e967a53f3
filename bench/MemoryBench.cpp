// Peak resident memory of the bench scene in a process of its own (scene/SceneMemory.cpp): the
// gem sheet, one background, the game's fonts and the effects the loading screen preloads, drawn
// on the 640 x 960 canvas. Counters: peak_rss_mb (the most of three runs) and its share of the
// 34 MB goal.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>

extern char** environ;

namespace {

constexpr double kGoalMb = 34.0;

void BM_BenchScenePeakMemory(benchmark::State& state) {
    double peakMb = 0.0;
    for (auto _ : state) {
        char* argv[] = {const_cast<char*>(LUMORA_BENCH_SCENE), nullptr};
        pid_t pid = 0;
        if (posix_spawn(&pid, LUMORA_BENCH_SCENE, nullptr, nullptr, argv, environ) != 0) {
            state.SkipWithError("cannot start " LUMORA_BENCH_SCENE);
            return;
        }
        int status = 0;
        rusage usage{};
        if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) ||
            WEXITSTATUS(status) != 0) {
            state.SkipWithError("the bench scene did not run to its end");
            return;
        }
        peakMb = std::max(peakMb, static_cast<double>(usage.ru_maxrss) / 1024.0);  // KiB
    }
    state.counters["peak_rss_mb"] = peakMb;
    state.counters["goal_share"] = peakMb / kGoalMb;
}

}  // namespace

BENCHMARK(BM_BenchScenePeakMemory)->Iterations(3)->Unit(benchmark::kMillisecond);
