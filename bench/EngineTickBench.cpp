// The engine's frame tick as the backend runs it (empty input queue, touch dispatch, actions,
// scheduler, scene switch check, pool drain) on a tree of 1,000 nodes with 500 running actions,
// 100 per-frame updates and 100 interval selectors, in the steady state. Reports the time per
// frame, its share of the 16.7 ms budget and the heap allocations per frame.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>

#include "AllocationCount.h"
#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "support/HeadlessRig.h"

namespace {
std::atomic<long long> allocations{0};
}  // namespace

long long allocationCount() {
    return allocations.load(std::memory_order_relaxed);
}

// Counting replacements of the global allocation functions (the aligned and nothrow forms of
// the library forward to these). GCC takes the free() in a replaced operator delete for a
// mismatch with operator new; here the pair is malloc/free by design.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using namespace engine;

// A node with a per-frame update and a timed selector that do a little work, as game nodes do.
struct Drifter : Node {
    void update(float dt) override { setRotation(rotation() + dt); }
    void blink(float) { setVisible(!isVisible()); }
};

ActionInterval* loopFor(int i) {
    switch (i % 4) {
        case 0:
            return Sequence::create(MoveBy::create(0.5f, {10, 0}), MoveBy::create(0.5f, {-10, 0}),
                                    DelayTime::create(0.1f));
        case 1:
            return RotateBy::create(1.0f, 360);
        case 2:
            return Sequence::create(FadeTo::create(0.3f, 40), FadeTo::create(0.3f, 255),
                                    CallFuncN::create([](Node* n) { n->setTag(n->tag() + 1); }));
        default:
            return Sequence::create(EaseSineInOut::create(ScaleTo::create(0.4f, 1.2f)),
                                    EaseBackOut::create(ScaleTo::create(0.4f, 1.0f)));
    }
}

void BM_EngineTick(benchmark::State& state) {
    HeadlessRig rig;
    Scene* scene = rig.runScene(Scene::create());
    int made = 0;
    for (int group = 0; group < 10; ++group) {
        Node* layer = Node::create();
        scene->addChild(layer, group);
        for (int i = 0; i < 100; ++i, ++made) {
            Node* node = made < 100 ? create<Drifter>() : Node::create();
            layer->addChild(node, i % 3);
            node->setPosition({float(i), float(group)});
            if (made < 100) node->scheduleUpdate();
            if (made < 100) node->schedule(&Drifter::blink, 0.1f + 0.01f * float(i % 5));
            if (made % 2 == 0) node->runAction(RepeatForever::create(loopFor(made)));
        }
    }
    HeadlessBackend& backend = rig.backend();
    for (int i = 0; i < 120; ++i) backend.step();  // reach the steady state

    // Allocations are counted over frames of their own: the timed loop's first pass includes
    // the benchmark library's own set-up.
    constexpr int kCountedFrames = 10000;
    const long long allocationsBefore = allocationCount();
    for (int i = 0; i < kCountedFrames; ++i) backend.step();
    state.counters["allocs_per_frame"] =
        double(allocationCount() - allocationsBefore) / kCountedFrames;

    long long frames = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        backend.step();
        ++frames;
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double perFrame = seconds / double(frames);
    state.counters["nodes"] = 1 + 10 + made;
    state.counters["actions"] = made / 2;
    state.counters["selectors"] = 100;
    state.counters["us_per_frame"] = perFrame * 1e6;
    state.counters["budget_percent"] = perFrame / (1.0 / 60) * 100;
}
BENCHMARK(BM_EngineTick);

}  // namespace
