// Autoplay: the --autoplay option. The demo player plays a game of the mode and control type
// --start names, or of its own choice, on the current profile, which it readies first (the help
// counts as seen). The game starts into that mode after loading; the player presses the control
// type itself, by touch, so a recording of the run replays without it.
#pragma once

#include <memory>

#include "CommandLine.h"
#include "demo/DemoPlayer.h"

/// Readies the profile and the start fields of `options`, and answers the started player.
std::unique_ptr<DemoPlayer> startAutoplay(Options& options);
