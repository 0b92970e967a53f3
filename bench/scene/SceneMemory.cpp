// The bench scene alone in a process: loaded as the game loads (the loading screen's steps:
// the gem sheet and every effect it preloads), with every font of the game, drawn whole for 120
// frames on the 640 x 960 canvas. BM_BenchScenePeakMemory (MemoryBench.cpp) runs it and reads
// its peak resident memory; it answers 1 when the scene never came.
#include <cstdlib>

#include "BenchScene.h"
#include "engine/core/Log.h"
#include "shell/Loading.h"
#include "support/HeadlessRig.h"

int main() {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    engine::setLogToStderr(false);
    HeadlessRig rig(640, 960);
    rig.setDesignResolution(320, 480, engine::ResolutionPolicy::FixedWidth);
    engine::Scene* bench = nullptr;
    rig.runScene(Loading::sceneLeadingTo([&bench] { return bench = makeBenchScene(true).scene; }));
    for (int i = 0; i < 600 && (!bench || rig.runningScene() != bench); ++i) rig.step();
    if (!bench || rig.runningScene() != bench) return 1;
    engine::Renderer& renderer = rig.backend().renderer();
    renderer.setViewTransform(engine::designToCanvasTransform());
    for (int i = 0; i < 120; ++i) {
        rig.step();
        renderer.invalidate();
        renderer.drawScene(bench);
    }
    return 0;
}
