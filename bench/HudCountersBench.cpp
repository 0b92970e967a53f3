// The game screen's counters frame by frame, as in play: the score and the coins rolling, the
// level bar sliding and the tile bar collecting and paying, new values arriving every few
// frames. Reports the time per frame against the 16.7 ms budget and the heap allocations of the
// frames in which no text changed and no tile picture came or went (the goal is none), apart
// from those of the frames that changed a text or the bar.
#include <benchmark/benchmark.h>

#include <chrono>

#include "AllocationCount.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/SpriteFrameCache.h"
#include "game/CoinsCounter.h"
#include "game/ProgressBar.h"
#include "game/ScoreCounter.h"
#include "support/HeadlessRig.h"

namespace {

struct CoinSink : ScoreCounterDelegate {
    void addCoins(int32_t n) override { paid += n; }
    long long paid = 0;
};

struct Hud {
    HeadlessRig rig;
    ScoreCounter* score = ScoreCounter::node();
    CoinsCounter* coins = CoinsCounter::node();
    ProgressBar* progress = ProgressBar::node();
    CoinSink sink;

    Hud() {
        engine::setLogToStderr(false);
        rig.setDesignResolution(320, 480, engine::ResolutionPolicy::FixedWidth);
        engine::SpriteFrameCache::shared().addSpriteFramesWithFile("tiles_default.plist");
        engine::Scene* scene = engine::Scene::create();
        score->delegate = &sink;
        score->setScale(0.5f);
        score->setPosition(160, 417);
        coins->setScale(0.5f);
        coins->setPosition(-10, 448);
        progress->setPosition(0, 417);
        scene->addChild(score, 10);
        scene->addChild(coins, 10);
        scene->addChild(progress, 2);
        rig.runScene(scene);
        coins->setCoins(1000);
    }
    ~Hud() { engine::setLogToStderr(true); }

    // What play hands the HUD on frame i: a group every 40 frames (points, a tile, progress),
    // and a few coins now and then.
    void feed(long long i) {
        if (i % 40 == 0) {
            score->setScore(score->getScore() + 3 + i % 7 * 4);
            score->addTileWithType(static_cast<int>(i / 40 % 6));
            progress->setPercentage(static_cast<float>(i % 2000) / 2000.0f);
        }
        if (i % 300 == 150) coins->setCoins(coins->getCoins() + 4);
    }
    // A summary of what a frame may change: texts, tile-bar entries and their pictures.
    long long signature() const {
        long long s = score->displayedScore * 31 + coins->displayedCoins;
        s = s * 31 + score->tileCount;
        s = s * 31 + static_cast<long long>(score->leftBar->childrenCount());
        for (int i = 0; i < score->tileCount; ++i) s = s * 31 + score->tileTypes[i];
        return s * 31 + sink.paid;
    }
};

void BM_HudCountersFrame(benchmark::State& state) {
    Hud hud;
    long long frame = 0;
    for (; frame < 600; ++frame) {  // reach the steady rhythm
        hud.feed(frame);
        hud.rig.step();
    }

    long long quietFrames = 0, quietAllocations = 0, busyFrames = 0, busyAllocations = 0;
    for (int i = 0; i < 6000; ++i, ++frame) {
        hud.feed(frame);
        const long long before = hud.signature();
        const long long allocationsBefore = allocationCount();
        hud.rig.step();
        const long long made = allocationCount() - allocationsBefore;
        const bool fed = frame % 40 == 0 || frame % 300 == 150;
        if (hud.signature() == before && !fed) {
            ++quietFrames;
            quietAllocations += made;
        } else {
            ++busyFrames;
            busyAllocations += made;
        }
    }

    long long timed = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        hud.feed(frame++);
        hud.rig.step();
        ++timed;
    }
    const double perFrame =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
        double(timed);
    state.counters["us_per_frame"] = perFrame * 1e6;
    state.counters["budget_percent"] = perFrame / (1.0 / 60) * 100;
    state.counters["quiet_frames"] = double(quietFrames);
    state.counters["allocs_per_quiet_frame"] = double(quietAllocations) / double(quietFrames);
    state.counters["allocs_per_busy_frame"] = double(busyAllocations) / double(busyFrames);
}
BENCHMARK(BM_HudCountersFrame);

}  // namespace
