/*
 * Sets up, wraps and checks a run that is recorded or replayed. prepare() must come first: it
 * creates either the player or the recorder, or neither for a plain run, and the later methods
 * choose what to do by which of the two exists. host() and attach() then put that object between
 * the game and the backend, and afterClose() turns the result into an exit status.
 */
#include "RecordedRun.h"

#include <cinttypes>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <random>

#include "engine/backend/Backend.h"
#include "engine/files/FileUtils.h"
#include "engine/storage/UserDefaults.h"
#include "shell/StateHash.h"

namespace fs = std::filesystem;

namespace {

// A seed nobody chose: from the system's entropy source.
uint64_t freshSeed() {
    std::random_device device;
    // The first draw fills the upper 32 bits and the second the lower 32.
    return (static_cast<uint64_t>(device()) << 32) ^ device();
}

void printHash(const char* what, uint64_t hash) {
    std::printf("%s: %016" PRIx64 "\n", what, hash);
    // Flushed so that a script reading through a pipe gets the line at once.
    std::fflush(stdout);
}

}  // namespace

// A replay wins when both options are set. Both branches fill header_, and the shared end copies
// its seed and window size back into the options, so a recording and its replay start from the
// same values. A plain run leaves early with its options unchanged.
int RecordedRun::prepare(Options& options) {
    if (!options.replay.empty()) {
        const std::string& path = options.replay;
        std::vector<uint8_t> bytes;
        const engine::FileRead read =
            engine::FileUtils::readRegularFile(path, kMaxReplayBytes, bytes);
        if (read != engine::FileRead::ok) {
            std::fprintf(stderr, "lumora: replay %s: cannot read it: %s\n", path.c_str(),
                         engine::FileUtils::describe(read, kMaxReplayBytes).c_str());
            return 2;
        }
        Replay replay;
        ReplayError error;
        if (!parseReplay(bytes.data(), bytes.size(), replay, error)) {
            std::fprintf(stderr, "lumora: replay %s: %s at offset %zu\n", path.c_str(),
                         error.message.c_str(), error.offset);
            return 2;
        }
        // Copied before the replay is moved into the player below.
        header_ = replay.header;
        if (!header_.start.empty() && !parseStart(header_.start.c_str(), options)) {
            std::fprintf(stderr, "lumora: replay %s: unknown start \"%s\" at offset %zu\n",
                         path.c_str(), header_.start.c_str(), startFieldOffset(header_));
            return 2;
        }
        // A recording made without a start must not take one from the command line.
        if (header_.start.empty()) options.start.clear();
        // The recorded profile is played on a copy, never on the player's store.
        if (!scratch_.create()) return 1;
        if (!header_.storeCopy.empty()) {
            // The header names the store copy by file name only, so it is looked up beside the
            // replay file, wherever the two now lie.
            const fs::path copy = fs::path(path).parent_path() / header_.storeCopy;
            std::error_code failed;
            fs::copy_file(copy, fs::path(scratch_.path()) / engine::UserDefaults::kFileName,
                          failed);
            if (failed) {
                std::fprintf(stderr, "lumora: replay %s: its starting store %s: %s\n", path.c_str(),
                             copy.c_str(), failed.message().c_str());
                return 2;
            }
        }
        // Only after the recorded store is in place, so that a run never begins on a half-prepared
        // directory.
        engine::FileUtils::shared().setWritableDirectory(scratch_.path());
        player_ = std::make_unique<ReplayPlayer>(std::move(replay));
        options.headless = !options.watch;
    } else if (!options.record.empty()) {
        // A given seed serves both generators; otherwise each gets its own draw, the game's cut to
        // 32 bits.
        header_.gameSeed = options.seedGiven ? options.seed : static_cast<uint32_t>(freshSeed());
        header_.engineSeed = options.seedGiven ? options.seed : freshSeed();
        header_.clockStart = static_cast<int64_t>(std::time(nullptr));
        header_.widthPx = static_cast<uint32_t>(options.widthPx);
        header_.heightPx = static_cast<uint32_t>(options.heightPx);
        header_.start = startText(options);
        // The player's store as it is now starts the recording; without one it starts fresh.
        const std::string& dir = engine::FileUtils::shared().writableDirectory();
        std::error_code missing;
        if (!dir.empty() &&
            fs::is_regular_file(fs::path(dir) / engine::UserDefaults::kFileName, missing)) {
            // Recording to runs/a.rec puts the copy at runs/a.rec.store, and the header keeps just
            // a.rec.store.
            const fs::path copy = options.record + ".store";
            if (!engine::UserDefaults::shared().copyTo(copy.string())) return 1;
            header_.storeCopy = copy.filename().string();
        }
        recorder_ = std::make_unique<ReplayRecorder>();
        if (!recorder_->open(options.record, header_)) return 1;
    } else {
        options_ = options;
        return 0;
    }
    options.seed = header_.gameSeed;
    options.seedGiven = true;
    options.widthPx = static_cast<int>(header_.widthPx);
    options.heightPx = static_cast<int>(header_.heightPx);
    startReplayClockAndSeeds(header_);
    options_ = options;
    return 0;
}

// Call after prepare(). The wrapper is owned here and refers to the player or recorder, so the
// game may use the answer only while this object lives.
Host& RecordedRun::host(Host& real) {
    if (player_) {
        replayHost_ = std::make_unique<ReplayHost>(*player_);
        return *replayHost_;
    }
    if (recorder_) {
        recordingHost_ = std::make_unique<RecordingHost>(real, *recorder_);
        return *recordingHost_;
    }
    return real;
}

void RecordedRun::attach(engine::Backend& backend) {
    if (player_) {
        player_->attach(backend);
        backend.setFrameObserver(player_.get());
    } else if (recorder_) {
        backend.setFrameObserver(recorder_.get());
    }
}

int RecordedRun::frames(int frames) const {
    return player_ ? static_cast<int>(player_->replay().frameSeconds.size()) : frames;
}

void RecordedRun::beforeClose() {
    if (recorder_) recorder_->detach();
}

int RecordedRun::afterClose(int status) {
    // finish() is called even when the run already failed, but its own failure changes only a
    // status of 0.
    if (recorder_ && !recorder_->finish() && status == 0) status = 1;
    if (player_) {
        std::string divergence = player_->divergence();
        const uint64_t hash = gameStateHash();
        // The first cause found is the one reported: the player's own divergence, then an early
        // end, then a different final hash. The hash is compared only when every recorded frame
        // has run.
        if (divergence.empty() && !player_->finished()) divergence = "the run ended early";
        if (divergence.empty() && hash != player_->replay().finalHash) {
            char text[96];
            std::snprintf(text, sizeof text,
                          "final state hash %016" PRIx64 ", recorded %016" PRIx64, hash,
                          player_->replay().finalHash);
            divergence = text;
        }
        if (!divergence.empty()) {
            std::fprintf(stderr, "lumora: replay %s reached another state: %s\n",
                         options_.replay.c_str(), divergence.c_str());
            // An earlier failure keeps its status; the divergence is still printed.
            if (status == 0) status = kDivergedStatus;
        }
    }
    if (options_.hash) printHash("state hash", gameStateHash());
    return status;
}
