// Log: the engine's one log call. Every line goes to stderr (unless muted) and into a fixed
// ring of recent lines that tests read to check the fixed log texts. Logging allocates nothing.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

/// Writes one printf-style line (no trailing newline needed) to stderr and the ring.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

/// The ring's lines, oldest first (at most kLogRingLines of them).
std::vector<std::string> logLines();
/// True when any line in the ring contains `text`.
bool logContains(const std::string& text);
/// How many lines in the ring contain `text`.
int logCount(const std::string& text);
/// Empties the ring.
void clearLog();
/// Stops (or restarts) the copy to stderr; the ring keeps recording.
void setLogToStderr(bool enabled);

inline constexpr std::size_t kLogRingLines = 1024;
inline constexpr std::size_t kLogLineChars =
    1024;  // room for a 512-character value and its caption

}  // namespace engine
