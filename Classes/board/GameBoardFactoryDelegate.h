// GameBoardFactoryDelegate: what a board reports to its scene. Points are slot centres in
// board points, delays the seconds after which the clearing is shown (for staggered pop-ups).
#pragma once

#include "engine/core/Geometry.h"

class GameBoardFactoryDelegate {
public:
    virtual ~GameBoardFactoryDelegate() = default;

    /// One delete pass: the average point of its scored gems, their number, and how many
    /// bombs and super gems detonated in it.
    virtual void addMoveScore(engine::Point point, int chain, float delay, int gems, int bombs,
                              int superGems) = 0;
    /// The scored gems of one type in a pass: their average point and number.
    virtual void addGroupScore(engine::Point point, int type, int chain, float delay,
                               int count) = 0;
    /// One scored gem: cleared, turned special, or detonated.
    virtual void addTileScore(engine::Point point, int type, int chain, float delay,
                              bool timeBonus) = 0;
    /// The board came to rest with no valid move.
    virtual void noMove() = 0;
    /// A detonation asks for a screen shake (8 for a bomb, 10 for a super gem).
    virtual void shakeScreenWithStrength(int strength) = 0;
};
