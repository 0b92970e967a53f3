// Fuzzes the replay reader: any bytes are read without fault, and a recording it accepts holds
// only records of frames that ran, dts in range and points that are numbers.
#include <cmath>

#include "platform/replay/ReplayFile.h"
#include "support/FuzzTarget.h"

LUMORA_FUZZ_TARGET(replay) {
    Replay replay;
    ReplayError error;
    if (!parseReplay(data, size, replay, error)) {
        if (error.message.empty() || error.offset > size) __builtin_trap();
        return 0;
    }
    const size_t frames = replay.frameSeconds.size();
    for (float dt : replay.frameSeconds)
        if (!(dt >= 0.0f && dt <= 1.0f)) __builtin_trap();
    for (const RecordedInput& input : replay.inputs)
        if (input.frame >= frames || !std::isfinite(input.event.pixel.x) ||
            !std::isfinite(input.event.pixel.y)) {
            __builtin_trap();
        }
    for (const BetweenFrames& what : replay.between)
        if (what.frame >= frames || !(what.idleSeconds >= 0.0)) __builtin_trap();
    for (const HostEvent& event : replay.hostEvents)
        if (event.frame >= frames) __builtin_trap();
    for (const Checkpoint& checkpoint : replay.checkpoints)
        if (checkpoint.frame >= frames) __builtin_trap();
    if (replay.header.storeCopy.find('/') != std::string::npos) __builtin_trap();
    return 0;
}
