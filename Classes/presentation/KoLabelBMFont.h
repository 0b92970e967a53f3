// KoLabelBMFont: a bitmap-font label whose horizontal and vertical scale a tween action can
// drive by the keys "scaleX" and "scaleY" (the game screen's captions).
#pragma once

#include "engine/actions/ActionTween.h"
#include "engine/render/LabelBMFont.h"

class KoLabelBMFont : public engine::LabelBMFont, public engine::TweenDelegate {
public:
    /// `text` in the font `fntFile`, automatic width, left aligned (autoreleased).
    static KoLabelBMFont* labelWithString(const char* text, const char* fntFile);

    /// Sets the scale named by `key` ("scaleX" or "scaleY"); other keys are ignored.
    void updateTweenAction(float value, const char* key) override;
};
