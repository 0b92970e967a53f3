// lumora: the desktop executable. Parses the options, chooses the writable directory and the
// game's random seed, then runs the application in the chosen backend.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "CommandLine.h"
#include "ProbeApplication.h"
#include "common/KoMath.h"
#include "engine/backend/HeadlessBackend.h"
#include "engine/backend/SdlBackend.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/storage/UserDefaults.h"
#include "host/HostBridge.h"
#include "platform/host/DesktopHost.h"
#include "shell/GameApplication.h"

namespace {

// Set by SIGINT or SIGTERM: a headless run then ends as closing the window does, so the
// background save still happens. (With a window, SDL turns these signals into a quit event.)
volatile std::sig_atomic_t stopRequested = 0;

void requestStop(int) {
    stopRequested = 1;
}

// A closed terminal (SIGHUP) ends the run as SIGTERM does, with its save, unless the run was
// started to ignore it (nohup).
void hangUpAsTerminate() {
    struct sigaction hangUp {
    }, terminate{};
    if (sigaction(SIGHUP, nullptr, &hangUp) != 0 || hangUp.sa_handler == SIG_IGN) return;
    if (sigaction(SIGTERM, nullptr, &terminate) == 0) sigaction(SIGHUP, &terminate, nullptr);
}

// A run that ends with values the store could not save exits 1, so a script knows.
int exitCode(bool screenshotSaved) {
    if (engine::UserDefaults::shared().hasUnsavedValues()) {
        engine::log("lumora: the final save failed; the profile was not kept");
        return 1;
    }
    return screenshotSaved ? 0 : 1;
}

std::unique_ptr<engine::Application> createApplication(const Options& options) {
    if (!options.probe.empty()) return std::make_unique<ProbeApplication>(options.probe);
    return std::make_unique<GameApplication>();
}

int runHeadless(const Options& options, engine::Application& application) {
    // Only here: with a window, SDL installs its own handlers only where none is set.
    std::signal(SIGINT, requestStop);
    std::signal(SIGTERM, requestStop);
    hangUpAsTerminate();
    engine::HeadlessBackend backend({options.widthPx, options.heightPx, 1.0f / 60.0f, true});
    if (!backend.launch(application)) return 1;
    for (int frame = 0; (options.frames < 0 || frame < options.frames) && !stopRequested; ++frame) {
        if (engine::Director::shared()->hasEnded()) return exitCode(true);
        backend.step();
    }
    bool saved = options.screenshot.empty() || backend.saveScreenshot(options.screenshot);
    backend.close();
    return exitCode(saved);
}

int runWindow(const Options& options, engine::Application& application) {
    engine::WindowConfig config;
    config.canvasWidthPx = options.widthPx;
    config.canvasHeightPx = options.heightPx;
    engine::SdlBackend backend(config);
    if (!backend.open()) return 1;
    hangUpAsTerminate();  // after SDL has put its quit-event handler on SIGTERM
    if (backend.run(application, options.frames) != 0) return 1;
    bool saved = options.screenshot.empty() || backend.saveScreenshot(options.screenshot);
    backend.close();
    return saved ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    std::string error;
    if (!parseCommandLine(argc, argv, options, error)) {
        std::fprintf(stderr, "lumora: %s\n%s", error.c_str(), usage().c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(usage().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("lumora 0.1.0\n");
        return 0;
    }
    if (!options.dataDir.empty()) engine::FileUtils::shared().setWritableDirectory(options.dataDir);
    if (!options.resourceDir.empty()) {
        engine::FileUtils::shared().setResourceDirectory(options.resourceDir);
    }
    KoMath::setRandomSeed();  // its first call seeds from the clock; --seed then overrides it
    if (options.seedGiven) srandom(options.seed);

    const std::string socialDir = options.socialDir.empty()
                                      ? engine::FileUtils::shared().writableDirectory() + "/social"
                                      : options.socialDir;
    DesktopHost host({socialDir, options.webPageUrl, options.ratingPageUrl, !options.headless});
    setHost(&host);

    std::unique_ptr<engine::Application> application = createApplication(options);
    return options.headless ? runHeadless(options, *application) : runWindow(options, *application);
}
