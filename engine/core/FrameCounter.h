// FrameCounter: numbers the frames of a scheduler or an action manager, so that whatever is
// added during a frame (from input, an action callback, an update, a scene's enter) first runs
// on the next one. Each addition is stamped with the frame it arrived in.
#pragma once

#include <cstdint>

namespace engine {

class FrameCounter {
public:
    /// Starts the next frame, unless one is open.
    void begin() {
        if (open_) return;
        open_ = true;
        ++frame_;
    }
    /// Ends the open frame.
    void end() { open_ = false; }
    bool isOpen() const { return open_; }
    /// The stamp of something added now.
    uint64_t stamp() const { return frame_; }
    /// True when something stamped `stamp` runs in the open frame (it arrived before it).
    bool runsNow(uint64_t stamp) const { return stamp < frame_; }

private:
    uint64_t frame_ = 0;
    bool open_ = false;
};

}  // namespace engine
