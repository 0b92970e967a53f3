// GameSettingsDialog: music and effects volume sliders, the power-saving and hint switches, and
// Done (101). Changes go into the profile in memory (the owner's next save stores them); the
// effects slider plays a sample clear sound, but not while the dialog sets its first values.
#pragma once

#include "game/KoDialog.h"

namespace engine {
class Slider;
class Switch;
}  // namespace engine

class GameSettingsDialog : public KoDialog {
public:
    static constexpr int kMusicSliderTag = 201;
    static constexpr int kEffectsSliderTag = 202;

    /// A new dialog that calls `selector` on `target` once Done is chosen (autoreleased).
    static GameSettingsDialog* initWithTarget(engine::Ref* target, Selector selector);

    void setupDialog() override;
    /// A volume slider moved: the volume follows it (with a sample sound for effects).
    void valueChanged(engine::Slider* slider);
    void powerSavingValueChanged(engine::Switch* control);
    void hintValueChanged(engine::Switch* control);

    bool isSetUp = false;  // false while the content is built

private:
    using SwitchHandler = void (GameSettingsDialog::*)(engine::Switch*);
    /// The picture `file` across the panel at `y`, with a volume slider of `tag` on it.
    void addVolumeRow(const char* file, float y, int tag, float volume);
    /// The picture `file` across the panel at `y`, with an on/off switch at its right.
    void addSwitchRow(const char* file, float y, bool on, SwitchHandler handler);
};
