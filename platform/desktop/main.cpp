// lumora: the desktop executable. Parses the options, chooses the writable directory, then runs
// the application (given the random seed and the game to start in) in the chosen backend, or
// the screen tour.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>

#include "Autoplay.h"
#include "CommandLine.h"
#include "DemoSession.h"
#include "GameStart.h"
#include "ProbeApplication.h"
#include "RecordedRun.h"
#include "ScratchDirectory.h"
#include "Tour.h"
#include "engine/backend/HeadlessBackend.h"
#include "engine/backend/SdlBackend.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/sound/SoundEngine.h"
#include "engine/storage/UserDefaults.h"
#include "host/HostBridge.h"
#include "platform/host/DesktopHost.h"
#include "shell/GameApplication.h"
#include "social/PictureLoader.h"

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
    struct sigaction hangUp = {};
    struct sigaction terminate = {};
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
    return std::make_unique<GameApplication>(
        options.seedGiven ? std::optional(options.seed) : std::nullopt, gameStartScene(options));
}

// The main menu's demo game, for the game a player plays (not a demo of its own or a probe);
// on a replay it follows the recording.
std::unique_ptr<DemoSession> demoSession(const Options& options, engine::Backend& backend) {
    if (options.autoplay || !options.probe.empty()) return nullptr;
    auto demo = std::make_unique<DemoSession>(
        backend, options.seedGiven ? options.seed : std::random_device()(), options.replay.empty());
    demo->attach();
    return demo;
}

int runHeadless(const Options& options, engine::Application& application, RecordedRun& run) {
    // Only here: with a window, SDL installs its own handlers only where none is set.
    std::signal(SIGINT, requestStop);
    std::signal(SIGTERM, requestStop);
    hangUpAsTerminate();
    // A replay, a recording or a demo draws only what it is asked to show: it runs for its
    // state, as fast as it can.
    const bool forState = !options.replay.empty() || !options.record.empty() || options.autoplay;
    engine::HeadlessBackend backend({options.widthPx, options.heightPx, 1.0f / 60.0f, !forState});
    run.attach(backend);
    const std::unique_ptr<DemoSession> demo = demoSession(options, backend);
    if (!backend.launch(application)) return 1;
    const int frames = run.frames(options.frames);
    for (int frame = 0; (frames < 0 || frame < frames) && !stopRequested; ++frame) {
        if (engine::Director::shared()->hasEnded()) break;
        backend.step();
    }
    bool saved = options.screenshot.empty() || backend.saveScreenshot(options.screenshot);
    engine::log("headless run ended after %llu frames",
                static_cast<unsigned long long>(engine::Director::shared()->frameCount()));
    if (demo) demo->finish();
    run.beforeClose();
    backend.close();
    return exitCode(saved);
}

// The tour plays on a scratch profile in a fresh temporary directory, removed afterwards.
int runTour(const Options& options, engine::Application& application) {
    std::error_code error;
    std::filesystem::create_directories(options.tour, error);
    engine::HeadlessBackend backend({options.widthPx, options.heightPx, 1.0f / 60.0f, false});
    Tour::prepareProfile();
    const bool toured = Tour(backend, options.tour).run(application);
    backend.close();
    return toured ? 0 : 1;
}

int runWindow(const Options& options, engine::Application& application, RecordedRun& run) {
    engine::WindowConfig config;
    config.title = "Lumora";
    config.canvasWidthPx = options.widthPx;
    config.canvasHeightPx = options.heightPx;
    config.icon = "app_icon_128.png";
    config.showsRecording = !options.replay.empty();
    config.remembersPlacement = options.probe.empty() && !config.showsRecording;
    engine::SdlBackend backend(config);
    run.attach(backend);
    const std::unique_ptr<DemoSession> demo = demoSession(options, backend);
    if (!backend.open()) return 1;
    hangUpAsTerminate();  // after SDL has put its quit-event handler on SIGTERM
    if (backend.run(application, run.frames(options.frames)) != 0) return 1;
    bool saved = options.screenshot.empty() || backend.saveScreenshot(options.screenshot);
    if (demo) demo->finish();
    run.beforeClose();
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
        std::printf("lumora %s\n", LUMORA_VERSION);
        return 0;
    }
    engine::FileUtils::shared().setApplicationName("lumora");
    ScratchDirectory scratch;
    if ((!options.tour.empty() || options.autoplay) && options.dataDir.empty()) {
        if (!scratch.create()) return 1;
        engine::FileUtils::shared().setWritableDirectory(scratch.path());
    }
    if (!options.dataDir.empty()) engine::FileUtils::shared().setWritableDirectory(options.dataDir);
    if (!options.resourceDir.empty()) {
        engine::FileUtils::shared().setResourceDirectory(options.resourceDir);
    }

    std::unique_ptr<DemoPlayer> demo;
    if (options.autoplay && options.replay.empty()) demo = startAutoplay(options);
    RecordedRun run;
    if (const int status = run.prepare(options); status != 0) return status;

    const std::string socialDir = options.socialDir.empty()
                                      ? engine::FileUtils::shared().writableDirectory() + "/social"
                                      : options.socialDir;
    PictureSettings pictures = PictureLoader::settings();
    if (!options.pictureEndpoint.empty()) pictures.endpoint = options.pictureEndpoint;
    if (!options.caFile.empty()) pictures.caFile = options.caFile;
    PictureLoader::setSettings(pictures);

    DesktopHost host({socialDir, options.webPageUrl, options.ratingPageUrl, !options.headless});
    setHost(&run.host(host));

    std::unique_ptr<engine::Application> application = createApplication(options);
    int status = 0;
    if (!options.tour.empty()) {
        status = runTour(options, *application);
    } else {
        status = options.headless ? runHeadless(options, *application, run)
                                  : runWindow(options, *application, run);
        status = run.afterClose(status);
    }
    engine::SoundEngine::shutdown();  // before anything at exit could close SDL audio under it
    return status;
}
