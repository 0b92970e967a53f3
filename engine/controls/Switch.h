// Switch: an on/off control. The mask picture gives its size. When on, the "on" picture (with
// its label) fills it and the thumb sits at the right end; when off, the "off" picture (with
// its label) and the thumb at the left end. While the thumb slides, each picture slides with
// it and shows only on its own side of the thumb. A tap toggles it; a drag moves the thumb and the
// side it is released on decides. Every setting of the state calls the value-changed callback.
// Touches are taken at priority -130 and swallowed.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Layer.h"

namespace engine {

class ContentClipNode;
class Sprite;

class Switch : public Layer {
public:
    static constexpr int kTouchPriority = -130;
    /// Seconds the thumb takes from one end to the other.
    static constexpr float kSlideSeconds = 0.15f;
    using Callback = std::function<void(Switch*)>;

    /// A switch of the four pictures and two labels (either label may be null). Autoreleased.
    static Switch* create(const std::string& maskFile, const std::string& onFile,
                          const std::string& offFile, const std::string& thumbFile, Node* onLabel,
                          Node* offLabel);
    /// The same of sprites at hand. Autoreleased.
    static Switch* createWithSprites(Sprite* mask, Sprite* on, Sprite* off, Sprite* thumb,
                                     Node* onLabel, Node* offLabel);

    bool isOn() const { return on_; }
    /// Sets the state and calls the callback; the thumb slides there when `animated`.
    void setOn(bool on, bool animated = false);
    /// Called whenever the state is set.
    void setValueChangedCallback(Callback callback) { callback_ = std::move(callback); }
    /// A disabled switch takes no touch.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    /// Where the thumb's centre is now, from the left edge.
    float thumbPosition() const { return thumbX_; }

    bool touchBegan(Touch* touch) override;
    void touchMoved(Touch* touch) override;
    void touchEnded(Touch* touch) override;
    void touchCancelled(Touch* touch) override;
    void registerWithTouchDispatcher() override;
    /// Slides the thumb toward its end.
    void update(float dt) override;
    void onExit() override;

private:
    Switch() = default;
    bool initWithSprites(Sprite* mask, Sprite* on, Sprite* off, Sprite* thumb, Node* onLabel,
                         Node* offLabel);
    float thumbEnd(bool on) const;
    void placeThumb(float x);

    ContentClipNode* onSide_ = nullptr;   // clips the on picture left of the thumb
    ContentClipNode* offSide_ = nullptr;  // clips the off picture right of the thumb
    Node* onPart_ = nullptr;              // children, retained as such
    Node* offPart_ = nullptr;
    Node* thumb_ = nullptr;
    Node* onLabel_ = nullptr;
    Node* offLabel_ = nullptr;
    Callback callback_;
    float thumbX_ = 0.0f;
    bool on_ = false;
    bool enabled_ = true;
    bool touchDown_ = false;
    bool dragged_ = false;
};

}  // namespace engine
