// Slider: a horizontal control with a value from 0 to 1, drawn as a track, the filled part of
// the track up to the value, and a thumb at the value. A finger on it sets the value from its
// x position and drags it; every change calls the value-changed callback. Touches are taken at
// priority -130 and swallowed, ahead of menus and dialogs.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Layer.h"

namespace engine {

class ContentClipNode;
class Sprite;

class Slider : public Layer {
public:
    static constexpr int kTouchPriority = -130;
    using Callback = std::function<void(Slider*)>;

    /// A slider of the pictures of its track, filled part and thumb. Autoreleased.
    static Slider* create(const std::string& trackFile, const std::string& fillFile,
                          const std::string& thumbFile);
    /// A slider of sprites at hand. Autoreleased.
    static Slider* createWithSprites(Sprite* track, Sprite* fill, Sprite* thumb);

    /// The value, 0..1.
    float value() const { return value_; }
    /// Sets the value (clamped to 0..1), moves the thumb and calls the callback.
    void setValue(float value);
    /// Called on every change of the value.
    void setValueChangedCallback(Callback callback) { callback_ = std::move(callback); }
    /// A disabled slider takes no touch.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    bool touchBegan(Touch* touch) override;
    void touchMoved(Touch* touch) override;
    void registerWithTouchDispatcher() override;

private:
    Slider() = default;
    bool initWithSprites(Sprite* track, Sprite* fill, Sprite* thumb);
    /// The value under the world point `location`.
    float valueAt(Point location) const;
    void layout();

    Sprite* thumb_ = nullptr;  // children, retained as such
    ContentClipNode* fillClip_ = nullptr;
    Callback callback_;
    float value_ = 0.0f;
    bool enabled_ = true;
};

}  // namespace engine
