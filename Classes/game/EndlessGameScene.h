// EndlessGameScene: Zen, the untimed mode: levels of 2500 points, no clock, no shop items, no
// game over. A Zen game resumes its score, level and progress on a new board of the control
// type chosen again.
#pragma once

#include "game/GameScene.h"

class EndlessGameScene : public GameScene {
public:
    /// A scene with a Zen game in it.
    static engine::Scene* scene();
    static constexpr int32_t kLevelTarget = 2500;

    /// GameScene's, then the Zen mode and its goal.
    bool init() override;
    /// Restores the saved score, level and progress, or starts from zero; asks the control type.
    void askResumeGame() override;
    /// Loads nothing: every level starts on a new board.
    void loadGameBoard() override;
    /// The game in the profile (with the board's text, or none without a board), then saved.
    void saveGameState() override;
};
