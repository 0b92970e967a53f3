/*
 * Turns the argument list into an Options value by looking each argument up in one table, whose
 * rows hold the name, the help text and a function that checks and stores the value. The parser
 * walks the arguments from left to right and stops at the first error, while the usage text is
 * printed from the same rows, so the two cannot drift apart. The start value has its own pair of
 * functions, one reading the text into two fields and one writing it back.
 */
#include "CommandLine.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Accepts a whole decimal number within low and high, both included, and leaves `out` untouched on
// failure. "12a" fails because strtol stops at the "a" and not at the terminator.
bool parseInt(const char* text, long low, long high, long& out) {
    if (!text || !*text) return false;
    // strtol reports overflow only through errno and never resets it, so an older error would
    // otherwise be taken for this one.
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (errno != 0 || *end != '\0' || value < low || value > high) return false;
    out = value;
    return true;
}

// Splits at the first "x": "800x600" gives 800 and 600, while "800x600x2" fails because "600x2" is
// not a number. Neither field changes unless both halves are valid.
bool parseSize(const char* text, Options& o) {
    const char* x = text ? std::strchr(text, 'x') : nullptr;
    if (!x) return false;
    const std::string width(text, x);
    long w = 0, h = 0;
    if (!parseInt(width.c_str(), 1, 16384, w) || !parseInt(x + 1, 1, 16384, h)) return false;
    o.widthPx = static_cast<int>(w);
    o.heightPx = static_cast<int>(h);
    return true;
}

// The position plus one is the control type, for parseStart and startText alike, so reordering the
// names changes what they mean. The loop in parseStart counts to 3 by hand and has to grow with
// this list.
const char* const kGameTypes[] = {"swap", "slide", "tap"};  // control types 1, 2, 3

}  // namespace

// "race" or "zen", optionally followed by ",swap", ",slide" or ",tap".
bool parseStart(const char* text, Options& o) {
    const std::string value = text ? text : "";
    // Without a comma this is npos, and substr(0, npos) then takes the whole text as the mode.
    const std::size_t comma = value.find(',');
    const std::string mode = value.substr(0, comma);
    if (mode != "race" && mode != "zen") return false;
    int type = 0;
    if (comma != std::string::npos) {
        const std::string name = value.substr(comma + 1);
        for (int i = 0; i < 3; ++i) {
            if (name == kGameTypes[i]) type = i + 1;
        }
        // A comma promises a type, so "race," and "race,jump" are refused, while "zen,tap" matches
        // index 2 and gives type 3.
        if (type == 0) return false;
    }
    // Both fields are written together, so a later --start without a type also clears the type of
    // an earlier one.
    o.start = mode;
    o.startGameType = type;
    return true;
}

// The reverse of parseStart: "zen" with type 3 gives "zen,tap", and type 0 gives the mode alone.
// The type must lie between 0 and 3, as it indexes the names unchecked.
std::string startText(const Options& o) {
    if (o.start.empty() || o.startGameType == 0) return o.start;
    return o.start + "," + kGameTypes[o.startGameType - 1];
}

namespace {

// `argument` decides whether the parser consumes the next argument. A flag's `apply` receives a
// null value, so it must not read it and must return true: the error message for false uses both
// value and argument as text.
struct OptionRow {
    const char* name;
    const char* argument;  // null: a flag without a value
    const char* help;
    bool (*apply)(Options& options, const char* value);  // false: the value is malformed
};

// clang-format off
const OptionRow kOptions[] = {
    {"--help", nullptr, "print this help and exit", [](Options& o, const char*) { return o.help = true; }},
    {"--version", nullptr, "print the version and exit", [](Options& o, const char*) { return o.version = true; }},
    {"--headless", nullptr, "run without a window", [](Options& o, const char*) { return o.headless = true; }},
    {"--size", "WxH", "window size in pixels (default 640x960)", [](Options& o, const char* v) { return parseSize(v, o); }},
    {"--frames", "N", "run N frames, then quit as closing the window does", [](Options& o, const char* v) { long n; return parseInt(v, 0, INT_MAX, n) && ((o.frames = static_cast<int>(n)), true); }},
    {"--seed", "N", "seed the game's random numbers with N", [](Options& o, const char* v) { long n; return parseInt(v, 0, UINT_MAX, n) && ((o.seed = static_cast<unsigned>(n)), o.seedGiven = true); }},
    {"--data-dir", "DIR", "writable directory (default $XDG_DATA_HOME/lumora)", [](Options& o, const char* v) { return !(o.dataDir = v).empty(); }},
    {"--social", "DIR", "social-network folder (default social/ in the writable directory)", [](Options& o, const char* v) { return !(o.socialDir = v).empty(); }},
    {"--web-url", "URL", "web page the game opens", [](Options& o, const char* v) { return !(o.webPageUrl = v).empty(); }},
    {"--rating-url", "URL", "rating page the game opens", [](Options& o, const char* v) { return !(o.ratingPageUrl = v).empty(); }},
    {"--picture-endpoint", "URL", "https:// address profile pictures come from (URL/ID/picture)", [](Options& o, const char* v) { return !(o.pictureEndpoint = v).empty(); }},
    {"--ca-file", "FILE", "PEM certificates trusted for picture downloads (default: the system's)", [](Options& o, const char* v) { return !(o.caFile = v).empty(); }},
    {"--resources", "DIR", "resource pack (default: Resources beside the executable, else the installed pack)", [](Options& o, const char* v) { return !(o.resourceDir = v).empty(); }},
    {"--screenshot", "FILE.png", "write the last frame as a PNG file", [](Options& o, const char* v) { return !(o.screenshot = v).empty(); }},
    {"--tour", "DIR", "play every screen headless on a scratch profile, one PNG each into DIR", [](Options& o, const char* v) { return !(o.tour = v).empty(); }},
    {"--start", "MODE[,TYPE]", "start straight into a race or zen game; TYPE (swap, slide or tap) presses that control type", [](Options& o, const char* v) { return parseStart(v, o); }},
    {"--record", "FILE", "record the run (seeds, clock, profile, input, host replies, frame times) into FILE", [](Options& o, const char* v) { return !(o.record = v).empty(); }},
    {"--replay", "FILE", "play a recording back, headless (with --watch: in a window); exit 3 if it reaches another state", [](Options& o, const char* v) { return !(o.replay = v).empty(); }},
    {"--autoplay", nullptr, "the demo player plays the game (--start MODE[,TYPE] or its own choice) on a scratch profile unless --data-dir names one", [](Options& o, const char*) { return o.autoplay = true; }},
    {"--watch", nullptr, "with --replay: play the recording in a window, at its own pace", [](Options& o, const char*) { return o.watch = true; }},
    {"--hash", nullptr, "print a hash of the whole game's state when the run ends", [](Options& o, const char*) { return o.hash = true; }},
    {"--probe", "SCENE", "run a window-probe scene (still or moving) instead of the game", [](Options& o, const char* v) { o.probe = v; return o.probe == "still" || o.probe == "moving"; }},
};
// clang-format on

}  // namespace

// Starts at 1 to pass over the program name. Options applied before an error stay in `options`,
// and a repeated option overwrites its earlier value.
bool parseCommandLine(int argc, const char* const* argv, Options& options, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        const OptionRow* row = nullptr;
        for (const OptionRow& candidate : kOptions) {
            if (std::strcmp(candidate.name, arg) == 0) row = &candidate;
        }
        if (!row) {
            error = std::string("unknown option '") + arg + "'";
            return false;
        }
        const char* value = nullptr;
        if (row->argument) {
            if (i + 1 >= argc) {
                error = std::string(arg) + " needs a value (" + row->argument + ")";
                return false;
            }
            // The next argument is taken as it stands, even when it looks like an option:
            // "--record --hash" records into a file called "--hash".
            value = argv[++i];
        }
        if (!row->apply(options, value)) {
            error = std::string("malformed value '") + value + "' for " + arg + " (" +
                    row->argument + ")";
            return false;
        }
    }
    return true;
}

std::string usage() {
    std::string text = "usage: lumora [options]\n";
    for (const OptionRow& row : kOptions) {
        std::string left = std::string("  ") + row.name;
        if (row.argument) left += std::string(" ") + row.argument;
        // Help texts line up at column 22, and a longer entry still gets two spaces: "  --size
        // WxH" is padded from 12 to 22, "  --picture-endpoint URL" from 24 to 26.
        left.resize(std::max<std::size_t>(left.size() + 2, 22), ' ');
        text += left + row.help + "\n";
    }
    return text;
}
