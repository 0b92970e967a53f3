// GameOverDialog: the Race summary over the whole screen. "Game Over", then the best and the
// final score drop in one by one; a new record raises the best score, congratulates the player
// with a firework and reveals the new best in stars. A touch anywhere closes it with result 1,
// straight from the button's handler, without a closing animation.
#pragma once

#include "game/KoDialog.h"

namespace engine {
class LabelBMFont;
}

class GameOverDialog : public KoDialog {
public:
    /// A new dialog that calls `selector` on `target` once touched (autoreleased).
    static GameOverDialog* initWithTarget(engine::Ref* target, Selector selector);

    /// Builds the summary; raises the profile's best Race score (in memory) on a new record.
    void setupDialog() override;
    /// The sound of a line dropping in.
    void playFadeInSfx();
    /// The new record: the congratulation, the firework and the new best score.
    void newHighScore();

    engine::LabelBMFont* highScoreLabel = nullptr;

private:
    /// The full-screen button's handler.
    void screenTouched(engine::MenuItem* item);
    /// A caption-font line in `color` at `position`, scaled by `scale`, at z-order `zOrder`.
    engine::LabelBMFont* addLine(const char* text, engine::Point position, engine::Color3B color,
                                 float scale, int zOrder);
    /// A hidden gold line that drops in after `delay` seconds with a sound (and, on a new
    /// record, calls newHighScore a second after); answers the line.
    engine::LabelBMFont* addDroppingLine(const char* text, engine::Point position, float delay,
                                         bool thenNewHighScore);
};
