// The leaderboard's frames while 100 friends' pictures download from an HTTPS server on
// 127.0.0.1 paced over about 2 s, against its frames at rest afterwards: each frame's update and
// software drawing at 640 x 960, the longest of each stage as a share of the 16.7 ms budget,
// and separately the frame that swaps the 100 fresh pictures in. The list is kept scrolling a
// little every frame, as under a finger, so that every frame is drawn anew.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "engine/backend/HeadlessBackend.h"
#include "engine/controls/ScrollList.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/files/FileUtils.h"
#include "host/HostBridge.h"
#include "platform/host/DesktopHost.h"
#include "shell/GameApplication.h"
#include "shell/ProcessReset.h"
#include "social/LeaderBoard.h"
#include "support/HttpsTestServer.h"
#include "support/TempDir.h"
#include "support/TestJpeg.h"

namespace {

constexpr double kFrameBudgetMs = 1000.0 / 60.0;
constexpr int kRows = 100;
constexpr int kReplyDelayMs = 15;  // with two requests an id, about 2 s for all of them
constexpr int kRestFrames = 120;

LeaderBoard* runningBoard() {
    engine::Scene* scene = engine::Director::shared()->runningScene();
    if (!scene) return nullptr;
    for (engine::Node* child : scene->children()) {
        if (auto* board = dynamic_cast<LeaderBoard*>(child)) return board;
    }
    return nullptr;
}

// The social folder of a player and 100 friends, each with a score.
void writeFolder(const std::string& dir) {
    std::filesystem::create_directories(dir);
    std::ofstream(dir + "/user.json") << R"({"id": "1000", "name": "Me"})";
    std::string scores = R"({"data": [)";
    for (int i = 0; i < kRows; ++i) {
        const std::string id = std::to_string(1000 + i);
        scores += std::string(i ? ", " : "") + R"({"user": {"name": "Friend )" + id +
                  R"(", "id": ")" + id + R"("}, "score": )" + std::to_string(100000 - i) + "}";
    }
    std::ofstream(dir + "/scores.json") << scores << "]}";
}

// One frame, the list moved by a point up or down first.
void scrollAndStep(engine::HeadlessBackend& backend, LeaderBoard* board, int frame) {
    auto* list = static_cast<engine::ScrollList*>(board->getChildByTag(LeaderBoard::kListTag));
    list->scrollBy(frame % 120 < 60 ? 1.0f : -1.0f);
    backend.step();
}

double millisecondsOf(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

void LeaderBoardPictures(benchmark::State& state) {
    for (auto _ : state) {
        resetProcessState();
        TempDir data;
        engine::FileUtils::shared().setResourceDirectory(LUMORA_RESOURCE_DIR);
        engine::FileUtils::shared().setWritableDirectory(data.path());
        writeFolder(data.path() + "/social");
        DesktopHost host({data.path() + "/social", "", "", false});
        setHost(&host);

        HttpsTestServer server(testAuthority().issueServerIdentity());
        const std::string jpeg = solidJpeg(50, 50, {40, 160, 220});
        for (int i = 0; i < kRows; ++i) {
            const std::string id = std::to_string(1000 + i);
            TestReply redirect = redirectReply("/img/" + id + ".jpg");
            redirect.delayMs = kReplyDelayMs;
            server.route("/" + id + "/picture", redirect);
            server.route("/img/" + id + ".jpg", bodyReply(jpeg));
        }
        PictureSettings settings;
        settings.endpoint = server.url();
        settings.caFile = data.write("ca.pem", testAuthority().certificatePem());
        PictureLoader::setSettings(settings);

        engine::HeadlessBackend backend({640, 960, 1.0f / 60.0f, true});
        GameApplication application(1, [] { return LeaderBoard::scene(); });
        backend.launch(application);
        LeaderBoard* board = nullptr;
        for (int frame = 0; frame < 600 && !(board && board->pictureLoader); ++frame) {
            backend.step();
            board = runningBoard();
        }
        if (!board || !board->pictureLoader) {
            state.SkipWithError("the leaderboard listed no rows");
            return;
        }

        double downloading = 0.0, swap = 0.0, rest = 0.0;
        int downloadingFrames = 0;
        const auto downloadStart = std::chrono::steady_clock::now();
        while (board->pictureLoader && downloadingFrames < 60 * 60) {
            const bool loaded = board->pictureLoader->completed();
            const double ms =
                millisecondsOf([&] { scrollAndStep(backend, board, downloadingFrames); });
            if (!board->pictureLoader) {
                swap = ms;  // the frame that put the 100 pictures in
            } else if (!loaded) {
                downloading = std::max(downloading, ms);
                ++downloadingFrames;
                // Frames come at 60 a second, as they would on screen.
                std::this_thread::sleep_for(
                    std::chrono::duration<double, std::milli>(std::max(0.0, kFrameBudgetMs - ms)));
            }
        }
        const double downloadSeconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - downloadStart).count();
        for (int frame = 0; frame < kRestFrames; ++frame) {
            rest = std::max(rest, millisecondsOf([&] { scrollAndStep(backend, board, frame); }));
        }

        state.counters["downloading_frames"] = downloadingFrames;
        state.counters["download_s"] = downloadSeconds;
        state.counters["longest_downloading_frame_budget"] = downloading / kFrameBudgetMs;
        state.counters["longest_resting_frame_budget"] = rest / kFrameBudgetMs;
        state.counters["downloading_over_resting"] = rest > 0.0 ? downloading / rest : 0.0;
        state.counters["swap_frame_budget"] = swap / kFrameBudgetMs;
        backend.close();
        setHost(nullptr);
        resetProcessState();
    }
}

BENCHMARK(LeaderBoardPictures)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
