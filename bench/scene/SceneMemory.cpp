// The bench scene alone in a process of the game's own libraries: loaded as the game loads (the
// loading screen's steps: the gem sheet and every effect it preloads), with every font of the
// game, drawn whole for 120 frames on the 640 x 960 canvas. BM_BenchScenePeakMemory
// (MemoryBench.cpp) runs it and reads its peak resident memory; it answers 1 when the scene
// never came.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "BenchScene.h"
#include "engine/backend/HeadlessBackend.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/files/FileUtils.h"
#include "shell/Loading.h"

int main() {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    engine::setLogToStderr(false);
    char scratch[] = "/tmp/lumora-bench-scene-XXXXXX";
    if (!mkdtemp(scratch)) return 1;
    engine::FileUtils::shared().setResourceDirectory(LUMORA_RESOURCE_DIR);
    engine::FileUtils::shared().setWritableDirectory(scratch);
    int result = 1;
    {
        engine::HeadlessBackend backend({640, 960});
        engine::Director& director = *engine::Director::shared();
        director.setFramePixelSize({640, 960});
        director.setDesignResolutionSize(320, 480, engine::ResolutionPolicy::FixedWidth);
        engine::Scene* bench = nullptr;
        director.runWithScene(
            Loading::sceneLeadingTo([&bench] { return bench = makeBenchScene(true).scene; }));
        for (int i = 0; i < 600 && (!bench || director.runningScene() != bench); ++i) {
            backend.step();
        }
        if (bench && director.runningScene() == bench) {
            engine::Renderer& renderer = backend.renderer();
            renderer.setViewTransform(engine::designToCanvasTransform());
            for (int i = 0; i < 120; ++i) {
                backend.step();
                renderer.invalidate();
                renderer.drawScene(bench);
            }
            result = 0;
        }
        director.reset();
    }
    std::filesystem::remove_all(scratch);
    return result;
}
