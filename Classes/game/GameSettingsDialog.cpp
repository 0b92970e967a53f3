/*
 * Builds the settings panel from the profile's current values and writes each control's change
 * straight back to the profile, so there is nothing to apply or undo on closing. Volumes also go
 * to the sound engine at once. Both sliders share one handler, which tells them apart by tag,
 * while each switch row brings its own handler.
 */
#include "game/GameSettingsDialog.h"

#include "common/KoMath.h"
#include "engine/controls/Slider.h"
#include "engine/controls/Switch.h"
#include "engine/render/LabelTTF.h"
#include "engine/render/Sprite.h"
#include "persistence/Player.h"
#include "presentation/KoMenu.h"
#include "presentation/KoMusicBox.h"

GameSettingsDialog* GameSettingsDialog::initWithTarget(engine::Ref* target, Selector selector) {
    return create<GameSettingsDialog>(target, selector);
}

void GameSettingsDialog::setupDialog() {
    // Stays false until both sliders hold their first values, which keeps valueChanged from
    // playing the sample if setting them calls it.
    isSetUp = false;
    addPanel();
    Player* player = Player::sharedPlayer();
    // Panel units are twice the shown size, so the rows at 430 and 340 appear 45 units apart, not
    // 90.
    addVolumeRow("gp_music.png", 430.0f, kMusicSliderTag, player->musicVolume);
    addVolumeRow("gp_sfx.png", 340.0f, kEffectsSliderTag, player->sfxVolume);
    addSwitchRow("gp_powerSaving.png", 250.0f, player->isPowerSaving,
                 &GameSettingsDialog::powerSavingValueChanged);
    addSwitchRow("gp_hints.png", 160.0f, player->isHintOn, &GameSettingsDialog::hintValueChanged);
    KoMenu* menu = addPanelMenu(0);
    addPanelButton(menu, "gp_btnDone.png", {panelSize().width * 0.5f, 70.0f}, 101);
    isSetUp = true;
    showPanel();
}

void GameSettingsDialog::addVolumeRow(const char* file, float y, int tag, float volume) {
    engine::Sprite* picture = addPanelPicture(file, {panelSize().width * 0.5f, y});

    engine::Slider* slider =
        engine::Slider::create("gp_musicBar.png", "gp_highlightMusicBar.png", "gp_btnMusic.png");
    // The tag must be set before the first value, since valueChanged ignores a slider whose tag it
    // does not know.
    slider->setTag(tag);
    slider->setPosition(320.0f, picture->contentSize().height * 0.5f);
    picture->addChild(slider, 1);
    slider->setValueChangedCallback([this](engine::Slider* moved) { valueChanged(moved); });
    slider->setValue(KoMath::clampToUnit(volume));
}

void GameSettingsDialog::addSwitchRow(const char* file, float y, bool on, SwitchHandler handler) {
    addPanelPicture(file, {panelSize().width * 0.5f, y});

    engine::Switch* control = engine::Switch::create(
        "gp_switchMask.png", "gp_switchOn.png", "gp_switchOff.png", "gp_switchBtn.png",
        engine::LabelTTF::create("", "Arial-BoldMT", 16.0f),
        engine::LabelTTF::create("", "Arial-BoldMT", 16.0f));
    // The switch is a child of the panel, not of the picture like a slider, so it needs the row's
    // own y.
    control->setPosition(430.0f, y);
    panel()->addChild(control, 300);
    control->setValueChangedCallback(
        [this, handler](engine::Switch* changed) { (this->*handler)(changed); });
    control->setOn(on);
}

void GameSettingsDialog::valueChanged(engine::Slider* slider) {
    const float volume = KoMath::clampToUnit(slider->value());
    Player* player = Player::sharedPlayer();
    KoMusicBox* sound = KoMusicBox::sharedEngine();
    if (slider->tag() == kMusicSliderTag) {
        player->musicVolume = volume;
        sound->setBackgroundMusicVolume(volume);
    } else if (slider->tag() == kEffectsSliderTag) {
        // The new volume is set before the sample plays, so the player hears the level just
        // chosen.
        player->sfxVolume = volume;
        sound->setEffectsVolume(volume);
        if (isSetUp) sound->playEffect("tileClear01.mp3");
    }
}

void GameSettingsDialog::powerSavingValueChanged(engine::Switch* control) {
    Player::sharedPlayer()->isPowerSaving = control->isOn();
}

void GameSettingsDialog::hintValueChanged(engine::Switch* control) {
    Player::sharedPlayer()->isHintOn = control->isOn();
}
