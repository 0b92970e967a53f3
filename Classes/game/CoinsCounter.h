// CoinsCounter: the coin count of the game screen, the shop and the leaderboard. A first value
// shows at once; later changes roll toward the new value like the score, with a coin sound and
// a glow over the number at every step. It can stand on its own plate picture.
#pragma once

#include <cstdint>

#include "engine/core/Node.h"

namespace engine {
class LabelBMFont;
class Sprite;
}  // namespace engine

class CoinsCounter : public engine::Node {
public:
    /// A new counter showing 0, without a plate (autoreleased).
    static CoinsCounter* node();

    /// Shows `value`: at once while the counter still shows 0, else rolling from the next frame.
    void setCoins(int64_t value);
    int64_t getCoins() const { return coins; }
    /// Puts the plate "gp_btnCoins.png" behind the number, or takes it away.
    void setShowPlate(bool show);

    bool init() override;
    /// One frame of counting (scheduled while the shown number differs from the coins).
    void updateCoins(float dt);

    int64_t coins = 0;
    int64_t displayedCoins = 0;
    float scoreStepTimer = 0.0f;
    float slowStepTimer = 0.0f;
    engine::Sprite* plate = nullptr;  // a child while shown
    engine::LabelBMFont* coinsLabel = nullptr;
    bool showPlate = false;
    engine::Sprite* glow = nullptr;

private:
    /// Shows `displayedCoins` in the label.
    void showDisplayedCoins();
    /// The coin sound and the glow that marks one counting step.
    void flashStep();
};
