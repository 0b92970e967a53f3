// GameStart: the --start option. The loading screen leads into a Race or Zen game instead of the
// main menu; a control type given with it is pressed on the control-type dialog as soon as the
// dialog shows.
#pragma once

#include "CommandLine.h"
#include "shell/GameApplication.h"

/// What makes the scene after loading for `options.start`; null when it is empty.
GameApplication::SceneMaker gameStartScene(const Options& options);
