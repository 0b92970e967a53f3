/*
 * Keeps the clock in one atomic value: a pinned second count, or LONG_MIN as the marker that the
 * system clock is in use, so no separate flag can disagree with the time.
 */
#include "persistence/GameClock.h"

#include <atomic>
#include <climits>
#include <ctime>

namespace {
constexpr long kUnpinned = LONG_MIN;
std::atomic<long> pinned{kUnpinned};
}  // namespace

long GameClock::now() {
    // Loaded once, so the test and the returned value come from the same set() call.
    long seconds = pinned.load(std::memory_order_relaxed);
    return seconds == kUnpinned ? static_cast<long>(std::time(nullptr)) : seconds;
}

void GameClock::set(long seconds) {
    pinned.store(seconds, std::memory_order_relaxed);
}

void GameClock::useSystemTime() {
    pinned.store(kUnpinned, std::memory_order_relaxed);
}

std::optional<long> GameClock::pinnedTime() {
    const long seconds = pinned.load(std::memory_order_relaxed);
    return seconds == kUnpinned ? std::nullopt : std::optional<long>(seconds);
}
