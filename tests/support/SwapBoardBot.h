// SwapBoardBot: plays a swap board headless like a patient player, for the soak test and the
// soak benchmark. Whenever the board rests in its hint state it plays the hinted move through
// the board's touch operations (the hint names one gem: it tries that gem's right swap, and its
// down swap when the right one was just refused), and it answers noMove as the game scene does:
// endGame, the "No Moves" pause, startGame. It is the board's delegate and passes every report
// on to an optional inner delegate (a recorder).
#pragma once

#include <string>

#include "board/GameBoardFactory.h"

class GameBoard1;

class SwapBoardBot : public GameBoardFactoryDelegate {
public:
    /// Plays `board`, which it makes report to itself; reports go on to `inner` when given.
    explicit SwapBoardBot(GameBoard1* board, GameBoardFactoryDelegate* inner = nullptr);

    /// Call after every frame of `seconds`: plays when the board rests, restarts after noMove.
    /// With invariant checks on, it also keeps the first fault of the grid it sees (the at-rest
    /// checks just before each move it plays).
    void afterFrame(float seconds);

    void addMoveScore(engine::Point point, int chain, float delay, int gems, int bombs,
                      int supers) override;
    void addGroupScore(engine::Point point, int type, int chain, float delay, int count) override;
    void addTileScore(engine::Point point, int type, int chain, float delay,
                      bool timeBonus) override;
    void noMove() override;
    void shakeScreenWithStrength(int strength) override;

    bool checkInvariants = false;
    std::string fault;  // the first invariant fault seen, or empty
    int movesPlayed = 0;
    int noMoves = 0;
    int gemsScored = 0;

private:
    GameBoard1* board_;
    GameBoardFactoryDelegate* inner_;
    float restartIn_ = -1.0f;  // seconds until startGame after noMove; negative: none pending
    int lastCol_ = -1, lastRow_ = -1;
    bool lastWasRight_ = false;
    bool swapUnderway_ = false;  // played in this hint state; the swap has not ended yet
};

/// What is wrong with the board's grid, or an empty text. Always: no gem in two slots, every
/// grid gem a child of the tile batch. At rest also: every slot filled, every gem at rest, no
/// match mark left.
std::string swapBoardInvariantFault(GameBoard1* board, bool atRest);
