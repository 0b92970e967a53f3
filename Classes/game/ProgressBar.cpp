#include "game/ProgressBar.h"

#include <cmath>

#include "common/KoMath.h"
#include "engine/render/Sprite.h"

namespace {
// The picture's width at a full bar is half its drawn width.
constexpr float kFullScaleX = 0.5f;
// Sums of 0.01 drift in float; within this a gap counts as one last step, so a full sweep
// takes exactly 100 frames.
constexpr float kDrift = 1e-5f;
}  // namespace

ProgressBar* ProgressBar::node() {
    return engine::create<ProgressBar>();
}

bool ProgressBar::init() {
    bar = engine::Sprite::createWithSpriteFrameName("gp_lvBar.png");
    bar->setAnchorPoint({0.0f, 0.5f});
    bar->setScaleY(0.5f);
    bar->setScaleX(displayedPercentage * kFullScaleX);
    addChild(bar);
    return true;
}

void ProgressBar::setPercentage(float fraction) {
    const float clamped = KoMath::clampToUnit(fraction);
    if (clamped == percentage) return;
    percentage = clamped;
    schedule(&ProgressBar::updateProgress);
}

void ProgressBar::updateProgress(float) {
    const float gap = percentage - displayedPercentage;
    if (gap == 0.0f) {
        unschedule(&ProgressBar::updateProgress);
    } else if (std::fabs(gap) <= kStepPerFrame + kDrift) {
        displayedPercentage = percentage;
    } else {
        displayedPercentage += gap > 0.0f ? kStepPerFrame : -kStepPerFrame;
    }
    bar->setScaleX(displayedPercentage * kFullScaleX);
}
