// Particle benchmarks: the cost of one 1/60 s update of 500 living particles against the frame
// budget, drawing 100 particles of a batch through the renderer, and heap allocations per
// frame at steady state (goal: 0), counted by the binary's allocation counter.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include "AllocationCount.h"
#include "engine/core/Ref.h"
#include "engine/particles/ParticleBatchNode.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace {

using namespace engine;

constexpr double kFrameSeconds = 1.0 / 60.0;

// An endless fountain keeping about `count` particles alive (life 1 s, `count` per second).
ParticleSettings fountain(int count) {
    ParticleSettings s;
    s.totalParticles = count;
    s.life = 1.0f;
    s.lifeVariance = 0.2f;
    s.emissionRate = static_cast<float>(count);
    s.duration = -1.0f;
    s.angle = 90.0f;
    s.angleVariance = 40.0f;
    s.speed = 120.0f;
    s.speedVariance = 30.0f;
    s.gravity = {0.0f, -150.0f};
    s.radialAcceleration = 10.0f;
    s.tangentialAcceleration = 5.0f;
    s.startSize = 12.0f;
    s.endSize = 2.0f;
    s.endSpin = 180.0f;
    s.endColor = {1.0f, 0.5f, 0.0f, 0.0f};
    return s;
}

// Heap allocations per call of `frame`, counted over frames of their own: the timed loop's
// first pass includes the benchmark library's own set-up.
template <class Frame>
double allocationsPerFrame(Frame frame) {
    constexpr int kCountedFrames = 1000;
    const long long before = allocationCount();
    for (int i = 0; i < kCountedFrames; ++i) frame();
    return static_cast<double>(allocationCount() - before) / kCountedFrames;
}

void reportFrame(benchmark::State& state, double allocations) {
    const double frames = static_cast<double>(state.iterations());
    state.counters["frame_budget_ratio"] = benchmark::Counter(
        frames * kFrameSeconds, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] = allocations;
}

void BM_ParticleUpdate500(benchmark::State& state) {
    RefPtr<ParticleSystem> system(ParticleSystem::createWithSettings(fountain(500), "bench"));
    for (int frame = 0; frame < 120; ++frame) system->update(kFrameSeconds);  // steady state
    const double allocations = allocationsPerFrame([&] { system->update(kFrameSeconds); });
    for (auto _ : state) {
        system->update(kFrameSeconds);
        benchmark::DoNotOptimize(system->particleCount());
    }
    reportFrame(state, allocations);
    state.counters["particles"] = system->particleCount();
}
BENCHMARK(BM_ParticleUpdate500);

void BM_ParticleBatchDraw100(benchmark::State& state) {
    SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, 320, 480, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(canvas);
    {
        SDL_Surface* dot = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(dot, nullptr, 0xffffffff);
        RefPtr<Texture> texture(Texture::createWithSurface(dot));
        RefPtr<ParticleBatchNode> batch(ParticleBatchNode::createWithTexture(texture.get(), 100));
        for (int i = 0; i < 2; ++i) {
            ParticleSystem* system = ParticleSystem::createWithSettings(fountain(50), "bench");
            system->setTexture(texture.get());
            system->setPosition(100.0f + 120.0f * i, 100.0f);
            batch->addChild(system);
        }
        Renderer renderer(sdl, 320, 480);
        auto frame = [&] {
            for (Node* child : batch->children()) child->update(kFrameSeconds);
            renderer.beginFrame();
            batch->visit(renderer, AffineTransform::identity());
            renderer.endFrame();
        };
        for (int i = 0; i < 120; ++i) frame();  // steady state: full pools, grown buffers
        const double allocations = allocationsPerFrame(frame);
        int drawCalls = 0;
        for (auto _ : state) {
            frame();
            drawCalls = renderer.drawCallCount();
        }
        reportFrame(state, allocations);
        state.counters["draw_calls"] = drawCalls;
        state.counters["particles"] = batch->particleCount();
    }
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(canvas);
}
BENCHMARK(BM_ParticleBatchDraw100);

}  // namespace
