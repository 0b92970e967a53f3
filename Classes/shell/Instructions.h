// Instructions: the two help pictures with Previous, Next and Done. Pushed over the main menu,
// or over a first game; Done pops it, and the screen below carries on. Next and Done share one
// place and are never shown together. The back key does nothing here.
#pragma once

#include <cstdint>

#include "shell/LayerWithAd.h"

namespace engine {
class MenuItem;
class Scene;
class Sprite;
}  // namespace engine

enum inState : int32_t {
    inSetup = 0,
    inScreen1 = 1,
    inScreen2 = 2,
};

class Instructions : public LayerWithAd {
public:
    /// A scene with a new help screen, to be pushed.
    static engine::Scene* scene();

    /// The frame, the first picture and its buttons; marks the help as seen.
    bool init() override;
    /// Stores `state`, then acts: 0 builds the screen and shows the first picture, 1 and 2
    /// show their picture; other values do nothing.
    void gameLoop(int32_t state);

    void prevTouched(engine::MenuItem* item);
    void nextTouched(engine::MenuItem* item);
    void doneTouched(engine::MenuItem* item);

    int32_t helpState = inSetup;
    engine::Sprite* helpPicture = nullptr;
    engine::MenuItem* prevButton = nullptr;
    engine::MenuItem* nextButton = nullptr;
    engine::MenuItem* doneButton = nullptr;

private:
    void setupBackground();
    void setupMenu();
    void showScreen1();
    void showScreen2();
    /// Replaces the picture shown by `file`.
    void showPicture(const char* file);
    /// Adds the picture `file`, centred, as helpPicture.
    void addPicture(const char* file);
};
