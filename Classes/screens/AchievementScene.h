// AchievementScene: the 43 achievements in a scrolling list, earned ones with their icon and the
// others locked, under a title that counts the earned ones. Pushed by the main menu; the back
// button and the back key pop it. Earned states come from the store, not the tracker's memory.
#pragma once

#include "shell/LayerWithAd.h"

namespace engine {
class MenuItem;
class Scene;
}  // namespace engine

class AchievementScene : public LayerWithAd {
public:
    /// A scene with a new achievement screen, to be pushed.
    static engine::Scene* scene();

    /// The frame, then background, back button and list.
    bool init() override;
    /// Background, drifting cloud and title picture.
    void setupBackground();
    /// The back button.
    void setupMenu();
    /// The 43 rows and the title with the earned count.
    void setupAchievementItem();

    /// Back button: pops the screen.
    void menuBtn1Touched(engine::MenuItem* item);
    /// Back key: pops the screen.
    void keyBackClicked() override;
};
