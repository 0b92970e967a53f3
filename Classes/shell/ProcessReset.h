// ProcessReset: the one reset of everything process-wide, the game's and the engine's: the
// picture downloads (workers joined, settings), every shared instance (profile, achievement
// tracker, tables, music box, board states), every hook (host, clock, profile saver, demo starter),
// the game's random seed, then the engine (director, sound, caches, store, files, log). A test
// harness calls it between tests.
#pragma once

/// Puts every singleton and hook of the game and the engine back to its state at start-up.
void resetProcessState();
