// ProgressBar: the level progress of the game screen, a bar that slides toward the share of the
// level goal reached, 0.01 of the goal per frame, and rests when it gets there.
#pragma once

#include "engine/core/Node.h"

namespace engine {
class Sprite;
}

class ProgressBar : public engine::Node {
public:
    /// How far the shown share moves per frame.
    static constexpr float kStepPerFrame = 0.01f;

    /// A new, empty bar (autoreleased).
    static ProgressBar* node();

    /// Slides the bar toward `fraction`, clamped to 0..1 (not-a-number counts as 0).
    void setPercentage(float fraction);
    float getPercentage() const { return percentage; }

    bool init() override;
    /// One frame of sliding (scheduled while the shown share differs).
    void updateProgress(float dt);

    float percentage = 0.0f;
    float displayedPercentage = 0.0f;
    engine::Sprite* bar = nullptr;
};
