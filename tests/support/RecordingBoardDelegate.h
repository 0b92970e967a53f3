// RecordingBoardDelegate: a board delegate for tests that records every report in order,
// with the arguments of each call, so a test can compare whole runs or pick single reports.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "board/GameBoardFactoryDelegate.h"

/// One report a board made, with the arguments of its call (unused ones stay at zero).
struct BoardReport {
    std::string call;  // "addMoveScore", "addGroupScore", "addTileScore", "noMove", "shake"
    engine::Point point;
    int type = 0;
    int chain = 0;
    float delay = 0.0f;
    int gems = 0;
    int bombs = 0;
    int superGems = 0;
    int count = 0;
    bool timeBonus = false;
    int strength = 0;

    /// The call and its arguments on one line: "addTileScore (20,300) t3 c1 d0.05 b0".
    std::string describe() const;
};

class RecordingBoardDelegate : public GameBoardFactoryDelegate {
public:
    void addMoveScore(engine::Point point, int chain, float delay, int gems, int bombs,
                      int superGems) override;
    void addGroupScore(engine::Point point, int type, int chain, float delay, int count) override;
    void addTileScore(engine::Point point, int type, int chain, float delay,
                      bool timeBonus) override;
    void noMove() override;
    void shakeScreenWithStrength(int strength) override;

    /// How many reports of `call` were made.
    int count(std::string_view call) const;
    /// The calls in order.
    std::vector<std::string> calls() const;
    /// Every report described, one per line (to compare whole runs).
    std::string transcript() const;

    std::vector<BoardReport> reports;
};
