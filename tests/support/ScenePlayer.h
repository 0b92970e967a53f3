// ScenePlayer: plays the running game scene headless as a player does. Whenever the board rests
// in play it reads the board's hint and makes that swap with touches through the rig at the
// gems' drawn centres (the hint names one gem: its right swap, then its down swap when the right
// one was refused). Everything else is the scene's own: it stays the board's delegate and
// answers noMove, the captions and the level ups itself.
#pragma once

#include <cstdint>

#include "board/GameBoardFactoryDelegate.h"
#include "game/ScoreCounterDelegate.h"
#include "support/HeadlessRig.h"

class GameScene;

class ScenePlayer {
public:
    explicit ScenePlayer(HeadlessRig& rig) : rig_(rig) {}

    /// The game layer of the running scene (tag 100), or null.
    GameScene* scene() const;
    /// One frame, or, when the board rests in play with a move, that move (three frames).
    /// Answers the frames stepped.
    int step();
    /// Plays for `seconds` of game time.
    void playSeconds(float seconds);
    /// Plays until `done()` holds, for at most `limitSeconds`; answers whether it held.
    template <class Done>
    bool playUntil(Done done, float limitSeconds) {
        for (float played = 0.0f; !done(); played += step() * rig_.backend().frameSeconds()) {
            if (played >= limitSeconds) return false;
        }
        return true;
    }

    int movesPlayed = 0;

private:
    HeadlessRig& rig_;
    int lastCol_ = -1, lastRow_ = -1;
    bool lastWasRight_ = false;
};

/// For a test that checks the score against the reports: passes every report of the current
/// board and of the score counter on to the scene unchanged (the scene acts on each as it
/// would), keeping a tally: the points the board's groups are worth before the multiplier
/// (chain x count) and the coins the tile bar paid. Re-attaches itself to each new board.
class ReportTally : public GameBoardFactoryDelegate, public ScoreCounterDelegate {
public:
    explicit ReportTally(GameScene* scene) : scene_(scene) {}
    /// Puts itself between the scene and its current board and score counter (call every
    /// frame: boards change with the levels).
    void attach();

    void addMoveScore(engine::Point point, int chain, float delay, int gems, int bombs,
                      int superGems) override;
    void addGroupScore(engine::Point point, int type, int chain, float delay, int count) override;
    void addTileScore(engine::Point point, int type, int chain, float delay,
                      bool timeBonus) override;
    void noMove() override;
    void shakeScreenWithStrength(int strength) override;
    void addCoins(int32_t n) override;

    int64_t points = 0;  // chain x count of every group reported
    int64_t coins = 0;   // every payment of the tile bar
    int groups = 0;

private:
    GameScene* scene_;
};
