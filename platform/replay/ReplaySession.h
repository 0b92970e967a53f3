// ReplaySession: records a run of the game into a replay file, or plays one back. The recorder
// sees the input handed to the game, focus changes and each frame's dt through the backend's
// frame observer, and the host's answers and callbacks through a host wrapper and the bridge's
// callback observer; the player feeds them back at the same frames and checks the state hash at
// every checkpoint. On both sides the game clock reads the recording's start plus the time the
// frames have run, so time is an input.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/backend/FrameObserver.h"
#include "host/Host.h"
#include "host/HostBridge.h"
#include "platform/replay/ReplayFile.h"

namespace engine {
class Backend;
}

/// A state hash is recorded, and checked on a replay, after every this many frames.
inline constexpr uint32_t kCheckpointFrames = 600;

/// Seeds both generators' engine side and pins the game clock for frame 0 of `header`; the game's
/// own seed goes to the application. Called by both sides before the launch.
void startReplayClockAndSeeds(const ReplayHeader& header);

class ReplayRecorder : public engine::FrameObserver, public HostCallbackObserver {
public:
    /// Creates the file and writes the header; false after a log line.
    bool open(const std::string& path, const ReplayHeader& header);
    /// Stops listening (before the window closes: the close is the replay's own).
    void detach();
    /// Writes the end record with the state hash of now; true when the whole file was written.
    bool finish();

    /// The host wrapper's reports: a call starts, a call ends with its answer.
    void hostCallStarts();
    void hostCallEnds(HostEventKind kind, const std::string& answer);

    void frameStarting() override;
    void inputDispatched(const engine::InputEvent& event) override;
    void focusChanged(bool inFront) override;
    void idleCredited(double seconds) override;
    void frameEnded(float dt) override;
    void hostCalledBack(HostCallback callback) override;

private:
    ReplayWriter writer_;
    ReplayHeader header_;
    uint32_t frame_ = 0;    // the frame running or about to run
    double elapsed_ = 0.0;  // seconds the recorded frames have run
    bool inCall_ = false;   // inside a call to the host
    bool detached_ = false;
    std::vector<HostEvent> callbacksInCall_;   // written after the call that made them
    std::vector<HostEvent> callbacksInFrame_;  // arrived while a frame ran: belong to the next
    bool frameRunning_ = false;
};

/// The real host with every call, answer and callback written into a recording.
class RecordingHost : public Host {
public:
    RecordingHost(Host& inner, ReplayRecorder& recorder) : inner_(inner), recorder_(recorder) {}

    bool isSessionValid() override;
    void login() override;
    void postScore(int score, int scoreAgain) override;
    void showFriendLists() override;
    void showScores() override;
    void showRequests() override;
    std::string getScoresResponse() override;
    std::string getFriendListsResponse() override;
    std::string getRequestsResponse() override;
    std::string getCurrentUserUID() override;
    void sendRequest(const std::string& userId, int kind) override;
    void deleteRequest(const std::string& requestId) override;
    void postToWall(int score, int leaderboardType) override;
    void rateApp() override;
    void openURL() override;

private:
    template <class Call>
    auto record(HostEventKind kind, Call call);

    Host& inner_;
    ReplayRecorder& recorder_;
};

class ReplayPlayer : public engine::FrameObserver {
public:
    explicit ReplayPlayer(Replay replay) : replay_(std::move(replay)) {}

    /// Plays into `backend` (its input queue and focus) from its next frame on.
    void attach(engine::Backend& backend) { backend_ = &backend; }
    /// True once every recorded frame has run.
    bool finished() const { return frame_ >= replay_.frameSeconds.size(); }
    /// The first difference from the recording (a checkpoint's hash, a host call); empty: none.
    const std::string& divergence() const { return divergence_; }
    const Replay& replay() const { return replay_; }

    /// The game's next call to its host, `kind`: answers the recorded answer and makes the
    /// callbacks the host made during it.
    std::string hostCall(HostEventKind kind);

    void frameStarting() override;
    float frameSeconds(float dt) override;
    void frameEnded(float dt) override;

private:
    void diverge(const std::string& what);
    /// Makes the recorded callbacks at the cursor that belong to this point (during a call, or
    /// between frames before `frame_`).
    void deliverCallbacks(bool duringCall);

    Replay replay_;
    engine::Backend* backend_ = nullptr;
    size_t frame_ = 0;
    double elapsed_ = 0.0;
    size_t nextInput_ = 0, nextBetween_ = 0, nextHost_ = 0, nextCheckpoint_ = 0;
    std::string divergence_;
};

/// The host of a replay: every answer comes from the recording.
class ReplayHost : public Host {
public:
    explicit ReplayHost(ReplayPlayer& player) : player_(player) {}

    bool isSessionValid() override;
    void login() override;
    void postScore(int, int) override;
    void showFriendLists() override;
    void showScores() override;
    void showRequests() override;
    std::string getScoresResponse() override;
    std::string getFriendListsResponse() override;
    std::string getRequestsResponse() override;
    std::string getCurrentUserUID() override;
    void sendRequest(const std::string&, int) override;
    void deleteRequest(const std::string&) override;
    void postToWall(int, int) override;
    void rateApp() override;
    void openURL() override;

private:
    ReplayPlayer& player_;
};
