// Log ring: a fixed array of fixed-size lines behind a mutex (the host bridge and the
// picture loader may log from their own threads). Every member starts at zero, so the megabyte
// of lines sits in zero-initialised storage, not in the executable.
#include "engine/core/Log.h"

#include <array>
#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace engine {
namespace {

struct Ring {
    std::mutex mutex;
    std::array<std::array<char, kLogLineChars>, kLogRingLines> lines{};
    std::size_t next = 0;   // slot the next line goes to
    std::size_t count = 0;  // lines held, at most kLogRingLines
    bool muted = false;     // no copy to stderr
};

Ring& ring() {
    static Ring instance;
    return instance;
}

template <typename Visit>
void forEachLine(Ring& r, Visit visit) {
    std::size_t first = (r.next + kLogRingLines - r.count) % kLogRingLines;
    for (std::size_t i = 0; i < r.count; ++i) visit(r.lines[(first + i) % kLogRingLines].data());
}

}  // namespace

void log(const char* format, ...) {
    Ring& r = ring();
    std::lock_guard<std::mutex> lock(r.mutex);
    char* line = r.lines[r.next].data();
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, kLogLineChars, format, args);
    va_end(args);
    r.next = (r.next + 1) % kLogRingLines;
    if (r.count < kLogRingLines) ++r.count;
    if (!r.muted) std::fprintf(stderr, "%s\n", line);
}

std::vector<std::string> logLines() {
    Ring& r = ring();
    std::lock_guard<std::mutex> lock(r.mutex);
    std::vector<std::string> out;
    out.reserve(r.count);
    forEachLine(r, [&](const char* line) { out.emplace_back(line); });
    return out;
}

int logCount(const std::string& text) {
    Ring& r = ring();
    std::lock_guard<std::mutex> lock(r.mutex);
    int n = 0;
    forEachLine(r, [&](const char* line) {
        if (std::string_view(line).find(text) != std::string_view::npos) ++n;
    });
    return n;
}

bool logContains(const std::string& text) {
    return logCount(text) > 0;
}

void clearLog() {
    Ring& r = ring();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.next = 0;
    r.count = 0;
}

void setLogToStderr(bool enabled) {
    Ring& r = ring();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.muted = !enabled;
}

}  // namespace engine
