// CommandLine: the executable's options, parsed from one table. Adding an option is one row in
// the table (CommandLine.cpp) and one field here.
#pragma once

#include <string>

struct Options {
    bool help = false;
    bool version = false;
    bool headless = false;
    int widthPx = 640;
    int heightPx = 960;
    int frames = -1;  // -1: run until the game ends
    bool seedGiven = false;
    unsigned seed = 0;
    std::string dataDir;          // empty: the engine's default writable directory
    std::string socialDir;        // empty: social/ in the writable directory
    std::string webPageUrl;       // empty: the build's default
    std::string ratingPageUrl;    // empty: the build's default
    std::string pictureEndpoint;  // empty: the build's default (https:// only)
    std::string caFile;           // certificates trusted for pictures; empty: the system's
    std::string resourceDir;      // empty: the engine finds the pack from the executable
    std::string screenshot;       // PNG written from the last frame; empty: none
    std::string record;           // file the run is recorded into; empty: none
    std::string replay;           // recording played back instead of input; empty: none
    bool watch = false;           // a replay plays in a window, at the recorded pace
    bool hash = false;            // print the state hash when the run ends
    bool autoplay = false;        // the demo player plays (on a scratch profile without --data-dir)
    std::string probe;            // window-probe scene ("still" or "moving"); empty: the game
    std::string tour;             // folder for the screen tour's pictures; empty: no tour
    std::string start;            // "race" or "zen": straight into that game; empty: first screen
    int startGameType = 0;        // with start: the control type to press (1 swap, 2 slide, 3 tap)
};

/// Fills `options` from the arguments; false with a one-line `error` for an unknown or
/// malformed option.
bool parseCommandLine(int argc, const char* const* argv, Options& options, std::string& error);
/// Sets the start fields from a --start value ("race", "zen,tap"); false when malformed.
bool parseStart(const char* text, Options& options);
/// The --start value the start fields came from; empty when none.
std::string startText(const Options& options);
/// The usage text, one line per option.
std::string usage();
