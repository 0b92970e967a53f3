// DemoPlayer: plays the running game on its own through touches in the input queue, as a
// player's finger would: it presses the control type it plays when the game asks (and, past a
// Race's end, on through the summary, the leaderboard and the shop into the next), and whenever
// the board rests in play it waits a human-like while, then makes one of the moves its own
// search finds (a refused move is not tried again on the same board). Its pauses and choices
// come from its own seeded generator: the game's generator is never touched, so a recorded demo
// game replays exactly without the demo player.
#pragma once

#include <cstdint>
#include <vector>

#include "board/GameParams.h"
#include "demo/DemoMoves.h"
#include "demo/DemoRandom.h"
#include "engine/core/InputQueue.h"
#include "engine/core/Ref.h"

class GameScene;

class DemoPlayer : public engine::Ref {
public:
    /// The finger the demo's touches use.
    static constexpr int kFingerId = 7;

    /// A player of control type `type`, its generator seeded with `seed`.
    DemoPlayer(uint64_t seed, egGameType type);
    ~DemoPlayer() override;

    /// Readies the profile in the current writable directory for a demo: fresh, the help seen.
    static void prepareProfile();

    /// Plays from the next frame on (every frame, on the director's scheduler).
    void start();
    /// Stops playing; a touch it holds is lifted.
    void stop();
    /// The moves it has made so far.
    int movesMade() const { return moves_; }

    /// One frame: goes on with the touches of a move, or looks for the next thing to press.
    void update(float dt);

private:
    struct Step {
        int framesAfter;  // frames to wait after the step before
        engine::TouchPhase phase;
        engine::Point boardPoint;  // in board coordinates, or a design point for a button
        bool onBoard;
    };

    /// Presses what leads into play: the control type, or on past a Race's end.
    void pressOn(GameScene* game);
    void playMove(GameScene& game);
    void queue(GameScene* game, const Step& step);
    std::vector<Step> stepsOf(const DemoMove& move, egGameType type) const;

    DemoRandom random_;
    egGameType type_;
    std::vector<Step> steps_;  // the touches of the move being made
    size_t nextStep_ = 0;
    int framesToWait_ = 0;
    float pause_ = -1.0f;  // seconds left before the next move; < 0: none drawn yet
    TypeGrid lastGrid_;    // the board before the last move
    DemoMove lastMove_;
    std::vector<DemoMove> refused_;  // moves the board refused since it last changed
    bool moved_ = false;
    bool fingerDown_ = false;
    int moves_ = 0;
    bool started_ = false;
};
