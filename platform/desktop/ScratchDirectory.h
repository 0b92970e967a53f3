// ScratchDirectory: a fresh directory under the system's temporary folder for a run that must
// not touch the player's profile (the tour, a replay, a demo); removed with everything in it when
// this goes out of scope, after the store is closed.
#pragma once

#include <string>

class ScratchDirectory {
public:
    ScratchDirectory() = default;
    ~ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    /// Makes the directory; false after a line on stderr.
    bool create();
    /// The directory, or empty before create().
    const std::string& path() const { return path_; }

private:
    std::string path_;
};
