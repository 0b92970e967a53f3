// Drawing the bench scene (BenchScene.h) on the 640 x 960 software canvas (the 320 x 480 design
// frame at twice its size). Reports draw calls per frame,
// milliseconds per frame and their share of the 16.7 ms budget, and heap allocations per frame.
// "GameFrame" redraws the whole canvas, "OneGemMoving" a frame in which one gem turned (only its
// area is redrawn), "Still" a frame in which nothing changed (recorded, compared, not sent).
#include <benchmark/benchmark.h>

#include <chrono>

#include "AllocationCount.h"
#include "BenchScene.h"
#include "engine/backend/HeadlessBackend.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/files/FileUtils.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Sprite.h"

namespace {

using namespace engine;

constexpr double kFrameBudgetMs = 1000.0 / 60.0;

struct GameFrame {
    GameFrame() : backend({640, 960}) {
        FileUtils::shared().setResourceDirectory(LUMORA_RESOURCE_DIR);
        Director& director = *Director::shared();
        director.reset();
        director.setFramePixelSize({640, 960});
        director.setDesignResolutionSize(320, 480, ResolutionPolicy::FixedWidth);
        const BenchScene bench = makeBenchScene();
        scene = bench.scene;
        moving = bench.moving;
        director.runWithScene(scene);
        for (int i = 0; i < 120 && bench.sparks->particleCount() < 100; ++i) backend.step();
        particles = bench.sparks->particleCount();
    }
    ~GameFrame() { Director::shared()->reset(); }

    HeadlessBackend backend;
    Scene* scene = nullptr;
    Sprite* moving = nullptr;
    int particles = 0;
};

// Runs `drawOnce` for the benchmark's iterations and reports the figures per frame.
template <class Draw>
void measureFrames(benchmark::State& state, Renderer& renderer, Draw drawOnce) {
    long long allocationsBefore = allocationCount();
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) drawOnce();
    std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
    // Read before the counters below are set: each new counter is an allocation of its own.
    const long long allocations = allocationCount() - allocationsBefore;
    double frames = static_cast<double>(state.iterations());
    double ms = elapsed.count() / frames;
    state.counters["draw_calls"] = renderer.drawCallCount();
    state.counters["ms_per_frame"] = ms;
    state.counters["budget_share"] = ms / kFrameBudgetMs;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
}

void BM_DrawGameFrame(benchmark::State& state) {
    GameFrame frame;
    Renderer& renderer = frame.backend.renderer();
    renderer.setViewTransform(designToCanvasTransform());
    float angle = 0.0f;
    for (int warmUp = 0; warmUp < 2; ++warmUp) {  // both frame buffers reach their size
        frame.moving->setRotation(angle += 1.0f);
        renderer.drawScene(frame.scene);
    }
    state.counters["particles"] = frame.particles;
    measureFrames(state, renderer, [&] {
        frame.moving->setRotation(angle += 1.0f);
        renderer.invalidate();  // the whole canvas, as after a scene change
        renderer.drawScene(frame.scene);
    });
}

void BM_DrawOneGemMoving(benchmark::State& state) {
    GameFrame frame;
    Renderer& renderer = frame.backend.renderer();
    renderer.setViewTransform(designToCanvasTransform());
    float angle = 0.0f;
    for (int warmUp = 0; warmUp < 2; ++warmUp) {
        frame.moving->setRotation(angle += 1.0f);
        renderer.drawScene(frame.scene);
    }
    measureFrames(state, renderer, [&] {
        frame.moving->setRotation(angle += 1.0f);  // only the gem's area is drawn again
        renderer.drawScene(frame.scene);
    });
}

void BM_DrawStillFrame(benchmark::State& state) {
    GameFrame frame;
    Renderer& renderer = frame.backend.renderer();
    renderer.setViewTransform(designToCanvasTransform());
    for (int warmUp = 0; warmUp < 2; ++warmUp) {  // both frame buffers reach their size
        renderer.invalidate();
        renderer.drawScene(frame.scene);
    }
    measureFrames(state, renderer,
                  [&] { benchmark::DoNotOptimize(renderer.drawScene(frame.scene)); });
}

}  // namespace

BENCHMARK(BM_DrawGameFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawOneGemMoving)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawStillFrame)->Unit(benchmark::kMicrosecond);
