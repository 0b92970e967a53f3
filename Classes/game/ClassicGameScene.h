// ClassicGameScene: Race, the timed mode. It adds the clock and the best score to the screen,
// applies the shop items, resumes and saves a Race game through the profile, raises the goal
// with every level (200 x level + 1800) and ends the game when the clock runs out in play.
#pragma once

#include "game/CountDownTimerDelegate.h"
#include "game/GameScene.h"

class CountDownTimer;

class ClassicGameScene : public GameScene, public CountDownTimerDelegate {
public:
    /// A scene with a new Race game in it.
    static engine::Scene* scene();
    /// The goal of `level`.
    static int32_t targetOfLevel(int32_t level) { return 200 * level + 1800; }

    /// GameScene's, then the Race mode.
    bool init() override;

    /// The HUD, the clock and the best score.
    void setupBackground() override;
    void gameBoardPause() override;
    void gameBoardResume() override;
    /// Resumes the saved Race game at once, or starts a new one with the control-type choice.
    void askResumeGame() override;
    /// Loads the saved board into the first board of a resumed game.
    void loadGameBoard() override;
    /// The game in the profile (with the board's text, or none without a board), then saved.
    void saveGameState() override;
    /// The game's state and the Race clock.
    void describeGameState(std::string& out) const override;
    /// "Time's Up", then the game's end: final score kept, items 1 to 8 used up, saved.
    void showGameOver() override;
    /// "Level Up", the new goal and the time bonus of items 3 to 5; the clock waits.
    void showLevelUp() override;
    /// A time-bonus gem adds 5 s.
    void addTileScore(engine::Point point, int type, int chain, float delay,
                      bool timeBonus) override;
    /// Game over, if in play.
    void timeUp() override;

    /// Items 2 or 9 double the points (once, whichever is held).
    void setupShopItemEffect();
    /// Turns the one-game items 1 to 8 off.
    static void resetNonPermenantShopItem();

    CountDownTimer* timer = nullptr;
};
