// Loading: the first screen after launch. It shows "Loading..." over a bar, loads the gem
// sheet and preloads the play sounds one item per scheduled step (at least 0.01 s apart, so
// the bar is drawn between steps), then replaces itself with the main menu or a chosen scene.
#pragma once

#include <cstdint>
#include <functional>

#include "shell/LayerNoAd.h"

namespace engine {
class Scene;
class Sprite;
}  // namespace engine

class Loading : public LayerNoAd {
public:
    /// Makes the scene that follows the loading screen.
    using SceneFactory = std::function<engine::Scene*()>;
    /// Steps that load something; one more step replaces the screen.
    static constexpr int32_t kTotalResources = 8;
    /// Seconds between two steps.
    static constexpr float kStepInterval = 0.01f;

    /// A scene with a new loading screen that leads to the main menu.
    static engine::Scene* scene();
    /// A scene with a new loading screen that leads to the scene `next` makes (null: the main
    /// menu).
    static engine::Scene* sceneLeadingTo(SceneFactory next);

    /// The frame, the label and the bar; the first step follows after kStepInterval.
    bool init() override;
    /// Label, bar and frame.
    void setupBackground();
    /// One step: a load and the bar moved on, or, after the last load, the next scene.
    void loadResources(float dt);
    /// Lengthens the bar to the share of steps done.
    void updateProgressBar();

    engine::Sprite* loadingBar = nullptr;
    int32_t loadStep = 0;  // the next step to run

private:
    /// The work of load step `step` (0 to kTotalResources - 1).
    static void loadResource(int32_t step);

    SceneFactory next_;
};
