// MainMenu: the home screen. An animated title with shaking gems and, unless power saving is
// on, glowing particle clouds and flying cloud sprites; five buttons: Race (through the shop,
// or the question whether to continue the saved Race game), Zen, Help, Achievements and
// Settings. Every entry sets the volumes and plays the title music; the back key saves and quits.
#pragma once

#include "shell/LayerWithAd.h"

namespace engine {
class MenuItem;
class Scene;
}  // namespace engine
class KoDialog;

class MainMenu : public LayerWithAd {
public:
    /// A scene with a new main menu.
    static engine::Scene* scene();

    /// The frame, then background and buttons.
    bool init() override;
    /// Background, title, shaking gems and, unless power saving is on, the clouds.
    void setupBackground();
    /// The five buttons.
    void setupMenu();

    /// Race: the continue question when a Race game is saved, else the shop.
    void raceTouched(engine::MenuItem* item);
    /// Zen: a Zen game.
    void zenTouched(engine::MenuItem* item);
    /// Help: pushes the help screens.
    void helpTouched(engine::MenuItem* item);
    /// Achievements: pushes the achievement screen.
    void achievementsTouched(engine::MenuItem* item);
    /// Settings: the settings dialog over the menu.
    void settingsTouched(engine::MenuItem* item);
    /// The continue question's answer: 101 resumes the saved Race game, 102 discards it and
    /// opens the shop.
    void gameContinueClicked(KoDialog* dialog);

    /// Volumes from the profile, then the title music (also after a pushed screen pops); the
    /// wait for a demo game starts again.
    void onEnter() override;
    /// Unschedules everything on the layer and stops the music.
    void onExit() override;
    /// Saves the profile and ends the director.
    void keyBackClicked() override;

    /// The z-order of the dialogs over the menu.
    static constexpr int kDialogZOrder = 100;
    /// A menu left this long untouched starts a demo game.
    static constexpr float kDemoAfterSeconds = 60.0f;

private:
    /// Once a second: a demo game once nobody has touched anything for kDemoAfterSeconds.
    void waitForDemo(float dt);
    void addYellowClouds();
    void addCloudSprites();

    float shownSeconds_ = 0.0f;  // since the menu last came on screen
};
