// Command: runs a shell command line the way a player or a script would and collects what it
// printed (stdout and stderr together) and its exit code.
#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

struct CommandOutcome {
    int exitCode = -1;   // -1: killed by a signal or never started
    std::string output;  // stdout and stderr together
};

inline CommandOutcome runCommand(const std::string& commandLine) {
    CommandOutcome run;
    FILE* pipe = popen((commandLine + " 2>&1").c_str(), "r");
    if (!pipe) return run;
    std::array<char, 512> buffer;
    while (fgets(buffer.data(), buffer.size(), pipe)) run.output += buffer.data();
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

/// Runs the game built beside the tests with SDL's dummy audio and video drivers, after the
/// shell assignments in `environment` (for example "HOME=/tmp/x").
inline CommandOutcome runLumora(const std::string& arguments, const std::string& environment = "") {
    return runCommand("SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy " + environment + " " +
                      LUMORA_BINARY_DIR "/lumora " + arguments);
}

/// The state hash a run printed ("state hash: " and 16 hex digits); empty when it printed none.
inline std::string printedHash(const CommandOutcome& run) {
    const std::string label = "state hash: ";
    const size_t at = run.output.find(label);
    if (at == std::string::npos) return std::string();
    const std::string digits = run.output.substr(at + label.size(), 16);
    const bool hex =
        digits.size() == 16 && digits.find_first_not_of("0123456789abcdef") == std::string::npos;
    return hex ? digits : std::string();
}

/// Quotes `text` as one word for the shell.
inline std::string shellQuoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}
