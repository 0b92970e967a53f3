// ReplayFile: the recording of one run of the game, its writer and its reader. A recording holds
// what makes a run repeatable: the seeds of the game's and the engine's generators, the game
// clock's start, the window size and the starting profile, then frame by frame the input handed
// to the game, focus changes and sleeps of the loop, the host's replies and each frame's dt, with
// state hashes at checkpoints and at the end.
//
// Layout, little-endian: the magic "LUMORARP", a u16 version, the header, then records of a
// one-byte type and fixed fields; every record but a frame names the frame it belongs to, and
// the end record (frame count, final hash) closes the file.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/InputQueue.h"

struct ReplayHeader {
    uint32_t gameSeed = 0;    // the game's random()
    uint64_t engineSeed = 0;  // the engine's own generator
    int64_t clockStart = 0;   // the game clock at frame 0, in seconds since the epoch
    uint32_t widthPx = 640;
    uint32_t heightPx = 960;
    std::string storeCopy;  // file beside the recording holding the starting store; empty: fresh
    std::string start;      // the game started into after loading (--start); empty: the menu
};

/// What the game asked of its host, or what the host told the game.
enum class HostEventKind : uint8_t {
    // calls from the game; the queries carry their answer
    IsSessionValid = 1,
    Login,
    PostScore,
    ShowFriendLists,
    ShowScores,
    ShowRequests,
    GetScoresResponse,
    GetFriendListsResponse,
    GetRequestsResponse,
    GetCurrentUserUID,
    SendRequest,
    DeleteRequest,
    PostToWall,
    RateApp,
    OpenURL,
    // callbacks from the host
    AppRated,
    LoadedScores,
    LoadedFriendLists,
    LoadedRequests,
};

/// True for the host's callbacks, false for the game's calls.
bool isHostCallback(HostEventKind kind);

struct HostEvent {
    uint32_t frame = 0;
    HostEventKind kind = HostEventKind::Login;
    bool duringCall = false;  // a callback the host made inside the call recorded before it
    std::string answer;       // a query's answer
};

struct RecordedInput {
    uint32_t frame = 0;
    engine::InputEvent event;
};

/// What happened between two frames, before the frame's input: a focus change or a sleep.
struct BetweenFrames {
    enum class Kind : uint8_t { Background = 0, Foreground = 1, Idle = 2 };
    uint32_t frame = 0;  // happened before this frame
    Kind kind = Kind::Background;
    double idleSeconds = 0.0;  // Idle: the time credited to the timed selectors
};

struct Checkpoint {
    uint32_t frame = 0;  // the hash was taken after this frame ran
    uint64_t hash = 0;
};

struct Replay {
    ReplayHeader header;
    std::vector<float> frameSeconds;  // one dt per frame
    std::vector<RecordedInput> inputs;
    std::vector<BetweenFrames> between;  // in the order they happened
    std::vector<HostEvent> hostEvents;   // in the order they happened
    std::vector<Checkpoint> checkpoints;
    uint64_t finalHash = 0;
};

/// Why a recording could not be read: what is wrong and the byte offset where it was found.
struct ReplayError {
    std::string message;
    size_t offset = 0;
};

/// The largest recording read (a 10-minute game takes well under 1 MiB).
inline constexpr size_t kMaxReplayBytes = size_t{64} << 20;

/// Where the header's start field lies in the file (for a line about its value).
size_t startFieldOffset(const ReplayHeader& header);
/// Reads a whole recording; false with `error` for a malformed or truncated one.
bool parseReplay(const uint8_t* data, size_t size, Replay& replay, ReplayError& error);

/// Writes a recording as the run goes; a write that fails is logged once and fails finish().
class ReplayWriter {
public:
    ReplayWriter() = default;
    ~ReplayWriter();
    ReplayWriter(const ReplayWriter&) = delete;
    ReplayWriter& operator=(const ReplayWriter&) = delete;

    /// Creates (replaces) the file and writes its header; false after a log line.
    bool open(const std::string& path, const ReplayHeader& header);
    /// Writes the window's pixel size into the header again (known once the window is open).
    void setWindowSize(uint32_t widthPx, uint32_t heightPx);
    void input(uint32_t frame, const engine::InputEvent& event);
    void focus(uint32_t frame, bool inFront);
    void idle(uint32_t frame, double seconds);
    void host(const HostEvent& event);
    void frame(float dt);
    void checkpoint(uint32_t frame, uint64_t hash);
    /// Writes the end record and closes the file; true when every write reached it.
    bool finish(uint32_t frames, uint64_t hash);

private:
    void write(const std::vector<uint8_t>& bytes);

    std::FILE* file_ = nullptr;
    std::string path_;
    std::vector<uint8_t> buffer_;  // one record, reused
    bool failed_ = false;
};
