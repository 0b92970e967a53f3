// BoardBot: plays a board of any kind headless like a patient player, for the soak tests and
// the soak benchmarks. Whenever the board rests in its hint state it makes one move through
// the board's touch operations: on the swap board the hinted gem's right swap (its down swap
// when the right one was just refused); on the slide board, since the hint names only a slot,
// a line and shift that forms a group found by its own search, dragged by that many cells; on
// the tap board a tap on the hinted slot. It answers noMove as the game scene does: endGame,
// the "No Moves" pause, startGame. It is the board's delegate and passes every report on to
// an optional inner delegate (a recorder).
#pragma once

#include <string>

#include "board/GameBoardFactory.h"

class BoardBot : public GameBoardFactoryDelegate {
public:
    /// Plays `board`, which it makes report to itself; reports go on to `inner` when given.
    explicit BoardBot(GameBoardFactory* board, GameBoardFactoryDelegate* inner = nullptr);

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
    /// One move on the resting board; answers whether the board took it.
    bool playSwap(STRUCT_TILE_INDEX hint);
    bool playSlide();
    bool playTap(STRUCT_TILE_INDEX hint);

    GameBoardFactory* board_;
    GameBoardFactoryDelegate* inner_;
    float restartIn_ = -1.0f;  // seconds until startGame after noMove; negative: none pending
    int lastCol_ = -1, lastRow_ = -1;
    bool lastWasRight_ = false;
    bool moveUnderway_ = false;  // played in this hint state; the move has not ended yet
};

/// The first fault of a board's grid (boardInvariantFaults, with the kind's gem types and, on
/// the tap board, MARK_UNVISITED counting as no decision), or an empty text.
std::string boardInvariantFault(const GameBoardFactory* board, bool atRest);
