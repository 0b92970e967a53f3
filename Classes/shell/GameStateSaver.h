// GameStateSaver: what a game screen offers the application's background save and the state
// hash. A game scene adds its layer to the scene under kGameLayerTag; both find it there.
#pragma once

#include <string>

/// The tag of a game scene's layer inside its scene.
inline constexpr int kGameLayerTag = 100;

class GameStateSaver {
public:
    virtual ~GameStateSaver() = default;
    /// Saves the game in progress and the profile.
    virtual void saveGameState() = 0;
    /// Pauses a game in play as its pause button does (the window lost focus, a controller was
    /// unplugged); a game not in play stays as it is.
    virtual void pauseGame() {}
    /// Appends the game in progress as text (board, score, level, clock) for the state hash;
    /// a screen whose game lives wholly in the profile adds nothing.
    virtual void describeGameState(std::string& /*out*/) const {}
};
