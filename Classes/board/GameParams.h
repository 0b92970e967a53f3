// The start parameters of a board and the control types. egGameType is also stored in the
// player profile, so it has a fixed 32-bit underlying type: any stored number is a value.
#pragma once

#include <cstdint>

/// The control type of a board.
enum egGameType : int32_t {
    egSwap = 1,   // GameBoard1: swap two neighbouring gems
    egSlide = 2,  // GameBoard2: slide a row or column
    egTap = 3,    // GameBoard3: tap a group of gems
};

/// What a board is started with; the scene fills the flags from one-game shop items.
struct GAME_PARAMS {
    int32_t level = 0;                // the Race level; no board rule reads it
    bool specialGemsAtStart = false;  // two bombs and two super gems once the board first rests
    bool bigBombs = false;            // a bomb clears the 13 cells within two steps
    bool timeBonusGems = false;       // a new gem carries a time bonus with a chance of 2 in 100
    bool chainBoost = false;          // the chain counter goes from 2 straight to 3
};
