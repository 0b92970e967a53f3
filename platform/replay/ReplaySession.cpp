/*
 * Carries out both directions of a replay around one frame loop, keeping one rule: an event is
 * stored where the player will need it again. While recording, input, focus changes and host
 * traffic go straight to the writer, but callbacks arriving inside a host call or a running frame
 * wait in two lists until their place in the order is known. Playback moves four cursors over the
 * parsed recording: frameStarting() feeds what is due, hostCall() answers the game in recorded
 * order, and frameEnded() compares hashes. Both sides count frames and sum dt alike, so frame
 * numbers and the pinned clock agree.
 */
#include "platform/replay/ReplaySession.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>

#include "engine/backend/Backend.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "persistence/GameClock.h"
#include "shell/StateHash.h"

namespace {

// The game clock for a frame that starts `elapsed` seconds into the run.
void pinClock(const ReplayHeader& header, double elapsed) {
    // Whole seconds only: with clockStart 1000, an elapsed time of 59.98 sets 1059 and 60.02 sets
    // 1060.
    GameClock::set(
        static_cast<long>(header.clockStart + static_cast<int64_t>(std::floor(elapsed))));
}

// There is no default case, so a value not listed would also come back as LoadedRequests.
HostEventKind eventKind(HostCallback callback) {
    switch (callback) {
        case HostCallback::AppRated:
            return HostEventKind::AppRated;
        case HostCallback::LoadedScores:
            return HostEventKind::LoadedScores;
        case HostCallback::LoadedFriendLists:
            return HostEventKind::LoadedFriendLists;
        case HostCallback::LoadedRequests:
            break;
    }
    return HostEventKind::LoadedRequests;
}

// The inverse of eventKind() for callbacks only. A game call such as Login would fall into the
// default and become LoadedRequests, so test isHostCallback() first, as deliverCallbacks() does.
HostCallback callbackOf(HostEventKind kind) {
    switch (kind) {
        case HostEventKind::AppRated:
            return HostCallback::AppRated;
        case HostEventKind::LoadedScores:
            return HostCallback::LoadedScores;
        case HostEventKind::LoadedFriendLists:
            return HostCallback::LoadedFriendLists;
        default:
            return HostCallback::LoadedRequests;
    }
}

// Leading zeros are kept, so 0xab prints as 00000000000000ab; 16 digits and the terminator fit in
// the buffer.
std::string hashText(uint64_t hash) {
    char text[24];
    std::snprintf(text, sizeof text, "%016" PRIx64, hash);
    return text;
}

}  // namespace

void startReplayClockAndSeeds(const ReplayHeader& header) {
    engine::seedRandom(header.engineSeed);
    pinClock(header, 0.0);
}

// ---- recording

bool ReplayRecorder::open(const std::string& path, const ReplayHeader& header) {
    // Kept because frameStarting() needs clockStart again on every frame.
    header_ = header;
    if (!writer_.open(path, header)) return false;
    setHostCallbackObserver(this);
    return true;
}

// Also freezes frame_ and elapsed_, since frameEnded() then returns early; the count finish()
// writes is therefore the number of frames recorded up to here.
void ReplayRecorder::detach() {
    detached_ = true;
    setHostCallbackObserver(nullptr);
}

bool ReplayRecorder::finish() {
    detach();
    // The hash is taken at this moment, so the game state must still be what the last recorded
    // frame left.
    return writer_.finish(frame_, gameStateHash());
}

void ReplayRecorder::hostCallStarts() {
    inCall_ = true;
}

void ReplayRecorder::hostCallEnds(HostEventKind kind, const std::string& answer) {
    // Cleared before the detached test, so the flag cannot stay set when a call ends after
    // detach().
    inCall_ = false;
    if (detached_) return;
    // The call goes out before the callbacks made inside it, because the player takes the call's
    // answer first and then looks for callbacks right behind it. A login() that triggers
    // LoadedScores is stored as Login, then LoadedScores with duringCall set.
    writer_.host({frame_, kind, false, answer});
    for (const HostEvent& callback : callbacksInCall_) writer_.host(callback);
    callbacksInCall_.clear();
}

void ReplayRecorder::hostCalledBack(HostCallback callback) {
    if (detached_) return;
    // The frame number is final for a callback inside a call or between frames; one held back in
    // callbacksInFrame_ gets a new number in frameEnded().
    HostEvent event{frame_, eventKind(callback), inCall_, {}};
    if (inCall_) {
        callbacksInCall_.push_back(event);
    } else if (frameRunning_) {
        callbacksInFrame_.push_back(event);  // replayed at the start of the next frame
    } else {
        writer_.host(event);
    }
}

void ReplayRecorder::frameStarting() {
    if (frame_ == 0 && !frameRunning_) {
        // The canvas as the backend made it (a dense display has more pixels than asked for).
        const engine::Size pixels = engine::Director::shared()->framePixelSize();
        writer_.setWindowSize(static_cast<uint32_t>(pixels.width),
                              static_cast<uint32_t>(pixels.height));
    }
    frameRunning_ = true;
    pinClock(header_, elapsed_);
}

void ReplayRecorder::inputDispatched(const engine::InputEvent& event) {
    // Touches made from other input are made again from it on the replay.
    if (!detached_ && event.origin != engine::InputOrigin::Derived) writer_.input(frame_, event);
}

void ReplayRecorder::focusChanged(bool inFront) {
    if (!detached_) writer_.focus(frame_, inFront);
}

void ReplayRecorder::idleCredited(double seconds) {
    if (!detached_) writer_.idle(frame_, seconds);
}

void ReplayRecorder::frameEnded(float dt) {
    frameRunning_ = false;
    if (detached_) return;
    writer_.frame(dt);
    elapsed_ += dt;
    ++frame_;
    // frame_ has already moved on: after the 600th frame it is 600 and the checkpoint is filed
    // under 599, the number the player still holds when it compares.
    if (frame_ % kCheckpointFrames == 0) writer_.checkpoint(frame_ - 1, gameStateHash());
    for (HostEvent& callback : callbacksInFrame_) {
        // A callback that arrived during frame 41 is stored under 42, so the player holds it back
        // until frame 42 starts.
        callback.frame = frame_;
        writer_.host(callback);
    }
    callbacksInFrame_.clear();
}

// The return type is deduced, so this body has to stand before the forwarders that use it. A void
// call is recorded with an empty answer; any other result is recorded and then returned unchanged.
template <class Call>
auto RecordingHost::record(HostEventKind kind, Call call) {
    recorder_.hostCallStarts();
    if constexpr (std::is_void_v<decltype(call())>) {
        call();
        recorder_.hostCallEnds(kind, {});
    } else {
        auto answer = call();
        if constexpr (std::is_same_v<decltype(answer), bool>) {
            // ReplayHost::isSessionValid() compares with this same "1".
            recorder_.hostCallEnds(kind, answer ? "1" : "0");
        } else {
            recorder_.hostCallEnds(kind, answer);
        }
        return answer;
    }
}

bool RecordingHost::isSessionValid() {
    return record(HostEventKind::IsSessionValid, [&] { return inner_.isSessionValid(); });
}
void RecordingHost::login() {
    record(HostEventKind::Login, [&] { inner_.login(); });
}
// Only the kind of call is stored, not its arguments, so a replay checks the order of calls and
// not the score passed.
void RecordingHost::postScore(int score, int scoreAgain) {
    record(HostEventKind::PostScore, [&] { inner_.postScore(score, scoreAgain); });
}
void RecordingHost::showFriendLists() {
    record(HostEventKind::ShowFriendLists, [&] { inner_.showFriendLists(); });
}
void RecordingHost::showScores() {
    record(HostEventKind::ShowScores, [&] { inner_.showScores(); });
}
void RecordingHost::showRequests() {
    record(HostEventKind::ShowRequests, [&] { inner_.showRequests(); });
}
std::string RecordingHost::getScoresResponse() {
    return record(HostEventKind::GetScoresResponse, [&] { return inner_.getScoresResponse(); });
}
std::string RecordingHost::getFriendListsResponse() {
    return record(HostEventKind::GetFriendListsResponse,
                  [&] { return inner_.getFriendListsResponse(); });
}
std::string RecordingHost::getRequestsResponse() {
    return record(HostEventKind::GetRequestsResponse, [&] { return inner_.getRequestsResponse(); });
}
std::string RecordingHost::getCurrentUserUID() {
    return record(HostEventKind::GetCurrentUserUID, [&] { return inner_.getCurrentUserUID(); });
}
void RecordingHost::sendRequest(const std::string& userId, int kind) {
    record(HostEventKind::SendRequest, [&] { inner_.sendRequest(userId, kind); });
}
void RecordingHost::deleteRequest(const std::string& requestId) {
    record(HostEventKind::DeleteRequest, [&] { inner_.deleteRequest(requestId); });
}
void RecordingHost::postToWall(int score, int leaderboardType) {
    record(HostEventKind::PostToWall, [&] { inner_.postToWall(score, leaderboardType); });
}
void RecordingHost::rateApp() {
    record(HostEventKind::RateApp, [&] { inner_.rateApp(); });
}
void RecordingHost::openURL() {
    record(HostEventKind::OpenURL, [&] { inner_.openURL(); });
}

// ---- playing back

void ReplayPlayer::diverge(const std::string& what) {
    // Later differences usually follow from the first, so only that one is kept.
    if (divergence_.empty()) divergence_ = what;
}

void ReplayPlayer::deliverCallbacks(bool duringCall) {
    while (nextHost_ < replay_.hostEvents.size()) {
        const HostEvent& event = replay_.hostEvents[nextHost_];
        // Stops at the first event that does not belong here, so nothing is skipped. A callback
        // made during a call needs no frame test, as it directly follows its call.
        if (!isHostCallback(event.kind) || event.duringCall != duringCall ||
            (!duringCall && event.frame > frame_)) {
            return;
        }
        // Moved on before delivering, because the game may call its host from within the callback,
        // and hostCall() then reads this same cursor.
        ++nextHost_;
        deliverHostCallback(callbackOf(event.kind));
    }
}

std::string ReplayPlayer::hostCall(HostEventKind kind) {
    deliverCallbacks(false);  // callbacks recorded before this call came first
    // On a mismatch the cursor stays put and the answer is empty: if Login is next and the game
    // calls RateApp, Login can still match a later call.
    if (nextHost_ >= replay_.hostEvents.size() || replay_.hostEvents[nextHost_].kind != kind) {
        diverge("the game called its host (" + std::to_string(static_cast<int>(kind)) +
                ") where the recording has another call, in frame " + std::to_string(frame_));
        return {};
    }
    std::string answer = replay_.hostEvents[nextHost_++].answer;
    deliverCallbacks(true);
    return answer;
}

void ReplayPlayer::frameStarting() {
    if (!backend_) return;
    // The clock comes first, so callbacks delivered below already read this frame's time.
    pinClock(replay_.header, elapsed_);
    deliverCallbacks(false);
    // The match is exact, so the list must be in frame order; an entry for a frame already past
    // would hold the cursor there.
    for (; nextBetween_ < replay_.between.size() && replay_.between[nextBetween_].frame == frame_;
         ++nextBetween_) {
        const BetweenFrames& what = replay_.between[nextBetween_];
        switch (what.kind) {
            case BetweenFrames::Kind::Background:
                backend_->enterBackground();
                break;
            case BetweenFrames::Kind::Foreground:
                backend_->enterForeground();
                break;
            case BetweenFrames::Kind::Idle:
                backend_->creditIdleTime(what.idleSeconds);
                break;
        }
    }
    for (; nextInput_ < replay_.inputs.size() && replay_.inputs[nextInput_].frame == frame_;
         ++nextInput_) {
        backend_->queue(replay_.inputs[nextInput_].event);
    }
}

float ReplayPlayer::frameSeconds(float dt) {
    // Past the last recorded frame the caller's own dt is used.
    return frame_ < replay_.frameSeconds.size() ? replay_.frameSeconds[frame_] : dt;
}

void ReplayPlayer::frameEnded(float dt) {
    elapsed_ += dt;
    if (nextCheckpoint_ < replay_.checkpoints.size() &&
        replay_.checkpoints[nextCheckpoint_].frame == frame_) {
        // The cursor advances on a mismatch too, so later checkpoints are still compared. The test
        // has to come before frame_ is incremented.
        const uint64_t recorded = replay_.checkpoints[nextCheckpoint_++].hash;
        const uint64_t now = gameStateHash();
        if (now != recorded) {
            diverge("state hash " + hashText(now) + " after frame " + std::to_string(frame_) +
                    ", recorded " + hashText(recorded));
        }
    }
    ++frame_;
}

bool ReplayHost::isSessionValid() {
    // The empty answer of a diverged call reads as false.
    return player_.hostCall(HostEventKind::IsSessionValid) == "1";
}
void ReplayHost::login() {
    player_.hostCall(HostEventKind::Login);
}
void ReplayHost::postScore(int, int) {
    player_.hostCall(HostEventKind::PostScore);
}
void ReplayHost::showFriendLists() {
    player_.hostCall(HostEventKind::ShowFriendLists);
}
void ReplayHost::showScores() {
    player_.hostCall(HostEventKind::ShowScores);
}
void ReplayHost::showRequests() {
    player_.hostCall(HostEventKind::ShowRequests);
}
std::string ReplayHost::getScoresResponse() {
    return player_.hostCall(HostEventKind::GetScoresResponse);
}
std::string ReplayHost::getFriendListsResponse() {
    return player_.hostCall(HostEventKind::GetFriendListsResponse);
}
std::string ReplayHost::getRequestsResponse() {
    return player_.hostCall(HostEventKind::GetRequestsResponse);
}
std::string ReplayHost::getCurrentUserUID() {
    return player_.hostCall(HostEventKind::GetCurrentUserUID);
}
void ReplayHost::sendRequest(const std::string&, int) {
    player_.hostCall(HostEventKind::SendRequest);
}
void ReplayHost::deleteRequest(const std::string&) {
    player_.hostCall(HostEventKind::DeleteRequest);
}
void ReplayHost::postToWall(int, int) {
    player_.hostCall(HostEventKind::PostToWall);
}
void ReplayHost::rateApp() {
    player_.hostCall(HostEventKind::RateApp);
}
void ReplayHost::openURL() {
    player_.hostCall(HostEventKind::OpenURL);
}
