// ScoreCounter: the game screen's score, a number that rolls toward its new value, with the
// tile bar mirrored left and right of it. The bar collects the gem types of cleared groups,
// merges repeats and, one entry per idle pause, retires its first entry, paying n x n coins
// to the delegate for an entry that stood for n groups. Both animate only while needed.
#pragma once

#include <cstdint>

#include "engine/core/Node.h"
#include "game/ScoreCounterDelegate.h"

namespace engine {
class LabelBMFont;
class Sprite;
}  // namespace engine

class ScoreCounter : public engine::Node {
public:
    static constexpr int kMaxTiles = 50;
    /// An entry with more groups than this takes no more; a new entry of its type opens.
    static constexpr int kMaxGroupsToJoin = 12;

    /// A new counter showing 0 (autoreleased).
    static ScoreCounter* node();

    /// Rolls the number toward `value` from the next frame on.
    void setScore(int64_t value);
    int64_t getScore() const { return score; }
    /// Adds a cleared group of gem type `type` (0-based) to the tile bar.
    void addTileWithType(int type);

    /// Where slot i of the bar sits in `leftBar` and in `rightBar`.
    static engine::Point positionOfTileOnLeft(int i);
    static engine::Point positionOfTileOnRight(int i);

    bool init() override;
    /// One frame of counting (scheduled while the shown number differs from the score).
    void updateScore(float dt);
    /// One frame of the tile bar (scheduled while it holds entries).
    void updateTileBar(float dt);

    ScoreCounterDelegate* delegate = nullptr;  // not owned; hears addCoins
    float scoreStepTimer = 0.0f;
    float slowStepTimer = 0.0f;
    int64_t score = 0;
    int64_t displayedScore = 0;
    engine::LabelBMFont* scoreLabel = nullptr;
    float labelWidth = 0.0f;  // the widest the label has been; the bars never move back in
    float tileBarTimer = 0.0f;
    int32_t tileCount = 0;
    int32_t tileTypes[kMaxTiles] = {};  // -1 marks a hole
    int32_t tileCounts[kMaxTiles] = {};
    engine::Node* leftBar = nullptr;
    engine::Node* rightBar = nullptr;
    engine::Sprite* leftTiles[kMaxTiles] = {};  // children of the bars; null in a hole
    engine::Sprite* rightTiles[kMaxTiles] = {};

private:
    /// Puts the bars beside a label `width` wide.
    void placeBars(float width);
    /// The bar's steps; each answers false when it had nothing to do.
    bool tileBarRemoveHoleAtSpeed(float seconds);
    bool tileBarMakeComboAtSpeed(float seconds);
    void tileBarReportScoreAtSpeed(float seconds);
};
