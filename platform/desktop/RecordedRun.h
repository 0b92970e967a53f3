// RecordedRun: what --record, --replay and --hash add around a run of the game. A recording
// writes the seeds, the clock's start, the window size and the starting profile (a copy of the
// store beside the file, or none for a fresh one) into its header, then the run; a replay takes
// all of that from the file, plays on a scratch copy of the recorded profile, and fails when it
// reaches another state than the recording did.
#pragma once

#include <memory>
#include <string>

#include "CommandLine.h"
#include "ScratchDirectory.h"
#include "platform/replay/ReplayFile.h"
#include "platform/replay/ReplaySession.h"

namespace engine {
class Backend;
}

class RecordedRun {
public:
    /// Exit status of a replay whose state differs from its recording's.
    static constexpr int kDivergedStatus = 3;

    /// Before the launch: reads the replay (a malformed one: one line naming the file and the
    /// offset, answer 2) or creates the recording (answer 1 when it cannot), and fixes the seed,
    /// the window size and, for a replay, the scratch writable directory in `options`. Answers 0
    /// when the run may start.
    int prepare(Options& options);
    /// The host the game calls: `real`, the real one wrapped by a recording, or the replay's.
    Host& host(Host& real);
    /// Attaches to the backend that runs the game (after the host is chosen).
    void attach(engine::Backend& backend);
    /// The number of frames to run: the replay's, else `frames`.
    int frames(int frames) const;
    /// True when a replay has run every recorded frame.
    bool finished() const { return player_ && player_->finished(); }
    /// Before the backend closes: a recording stops listening (the close is the replay's own).
    void beforeClose();
    /// After the backend closed: finishes the recording, checks the replay, prints the hash;
    /// answers the exit status given the run's own `status`.
    int afterClose(int status);

private:
    Options options_;
    ReplayHeader header_;
    ScratchDirectory scratch_;
    std::unique_ptr<ReplayRecorder> recorder_;
    std::unique_ptr<RecordingHost> recordingHost_;
    std::unique_ptr<ReplayPlayer> player_;
    std::unique_ptr<ReplayHost> replayHost_;
};
