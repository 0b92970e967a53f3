// GameStateSaver: what a game screen offers the application's background save. A game scene
// adds its layer to the scene under kGameLayerTag; going to the background finds it there.
#pragma once

/// The tag of a game scene's layer inside its scene.
inline constexpr int kGameLayerTag = 100;

class GameStateSaver {
public:
    virtual ~GameStateSaver() = default;
    /// Saves the game in progress and the profile.
    virtual void saveGameState() = 0;
};
