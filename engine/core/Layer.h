// Layer: a window-sized node that can receive targeted touches and the back key. Touch and key
// handling register when the layer enters the running scene and unregister when it leaves, so
// a layer hears input only while it is on screen.
#pragma once

#include "engine/core/Node.h"
#include "engine/core/Touch.h"

namespace engine {

class Layer : public Node, public TouchDelegate, public KeypadDelegate {
public:
    /// A new, empty layer the size of the window (autoreleased).
    static Layer* create();
    bool init() override;

    /// Turns targeted touch handling on or off (registered while running).
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    /// Turns the back key on or off (registered while running).
    void setKeypadEnabled(bool enabled);
    bool isKeypadEnabled() const { return keypadEnabled_; }
    /// Registers this layer with the touch dispatcher; override to pick priority and swallowing.
    virtual void registerWithTouchDispatcher();
    /// Registers at `priority`, swallowing claimed touches or not (for
    /// registerWithTouchDispatcher).
    void registerTouches(int priority, bool swallowsTouches);

    bool touchBegan(Touch* touch) override;
    void keyBackClicked() override;

    void onEnter() override;
    void onExit() override;

private:
    bool touchEnabled_ = false;
    bool keypadEnabled_ = false;
};

}  // namespace engine
