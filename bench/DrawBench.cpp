// Drawing one game-like frame with SDL's software renderer on a 640 x 960 canvas (the 320 x 480
// design frame at twice its size): a background, the board, 64 gems of the gem sheet in one
// batch, 100 additive particles and 10 bitmap-font labels. Reports draw calls per frame,
// milliseconds per frame and their share of the 16.7 ms budget, and heap allocations per frame.
// "GameFrame" redraws the whole canvas, "OneGemMoving" a frame in which one gem turned (only its
// area is redrawn), "Still" a frame in which nothing changed (recorded, compared, not sent).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "AllocationCount.h"
#include "engine/backend/HeadlessBackend.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/files/FileUtils.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatchNode.h"
#include "engine/render/SpriteFrameCache.h"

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
        SpriteFrameCache::shared().addSpriteFramesWithFile("tiles_default.plist");
        scene = Scene::create();
        Sprite* background = Sprite::create("gp_bg01.png");
        background->setScale(0.5f);
        background->setPosition(160, 240);
        scene->addChild(background);
        Sprite* board = Sprite::create("gp_board.png");
        board->setScale(0.5f);
        board->setPosition(160, 242);
        scene->addChild(board);
        SpriteBatchNode* gems = SpriteBatchNode::create("tiles_default.png", 64);
        gems->setPosition(0, 82);
        scene->addChild(gems);
        for (int i = 0; i < 64; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "gp_gem%02d.png", i % 6 + 1);
            Sprite* gem = Sprite::createWithSpriteFrameName(name);
            gem->setScale(40.0f / gem->contentSize().width);
            gem->setPosition(40.0f * (i % 8) + 20, 300.0f - 40.0f * (i / 8));
            gems->addChild(gem);
            moving = gem;
        }
        for (int i = 0; i < 10; ++i) {
            LabelBMFont* label = LabelBMFont::create(std::to_string(1000 * i + 250), "arial.fnt");
            label->setScale(0.5f);
            label->setPosition(40.0f + 25 * i, 450.0f - 4 * i);
            scene->addChild(label, 10);
        }
        ParticleSystem* sparks = ParticleSystem::create("glassShatter.plist");
        sparks->setTotalParticles(100);
        sparks->setDuration(-1);
        sparks->setLife(30);
        sparks->setLifeVariance(0);
        sparks->setEmissionRate(100);
        sparks->setPosition(160, 240);
        scene->addChild(sparks, 5);
        director.runWithScene(scene);
        for (int i = 0; i < 120 && sparks->particleCount() < 100; ++i) backend.step();
        particles = sparks->particleCount();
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
    double frames = static_cast<double>(state.iterations());
    double ms = elapsed.count() / frames;
    state.counters["draw_calls"] = renderer.drawCallCount();
    state.counters["ms_per_frame"] = ms;
    state.counters["budget_share"] = ms / kFrameBudgetMs;
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocationCount() - allocationsBefore) / frames;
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
        SDL_RenderFlush(renderer.sdlRenderer());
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
        SDL_RenderFlush(renderer.sdlRenderer());
    });
}

void BM_DrawStillFrame(benchmark::State& state) {
    GameFrame frame;
    Renderer& renderer = frame.backend.renderer();
    renderer.setViewTransform(designToCanvasTransform());
    renderer.drawScene(frame.scene);
    measureFrames(state, renderer,
                  [&] { benchmark::DoNotOptimize(renderer.drawScene(frame.scene)); });
}

}  // namespace

BENCHMARK(BM_DrawGameFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawOneGemMoving)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawStillFrame)->Unit(benchmark::kMicrosecond);
