// GameClock: the game's one source of the current time, in whole seconds since the Unix
// epoch (achievement pop-up spacing, gift times). Tests pin it to a time of their choosing.
#pragma once

#include <optional>

class GameClock {
public:
    /// The current time: the pinned time if one is set, else the system clock.
    static long now();
    /// Pins the clock at `seconds` until the next set() or useSystemTime().
    static void set(long seconds);
    /// Returns to the system clock.
    static void useSystemTime();
    /// The pinned time, or nothing while the system clock is in use.
    static std::optional<long> pinnedTime();
};
