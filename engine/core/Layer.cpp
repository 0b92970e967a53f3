/*
 * Keeps a node's touch and back-key registrations in step with its running state. Two flags hold
 * what was asked for, and the dispatchers are changed only while the layer runs. A setter called
 * earlier just stores its flag, which onEnter then acts on. onExit withdraws what the flags name
 * but leaves them set, so the next entry registers again.
 */
#include "engine/core/Layer.h"

#include "engine/core/Director.h"
#include "engine/core/TouchDispatcher.h"

namespace engine {

Layer* Layer::create() {
    return engine::create<Layer>();
}

bool Layer::init() {
    coverWindow();
    return true;
}

void Layer::setTouchEnabled(bool enabled) {
    // An unchanged value returns here, so a repeated call does not register the layer a second
    // time.
    if (touchEnabled_ == enabled) return;
    touchEnabled_ = enabled;
    if (!isRunning()) return;
    if (enabled) {
        registerWithTouchDispatcher();
    } else {
        Director::shared()->touchDispatcher().removeDelegate(this);
    }
}

void Layer::setKeypadEnabled(bool enabled) {
    if (keypadEnabled_ == enabled) return;
    keypadEnabled_ = enabled;
    if (!isRunning()) return;
    if (enabled) {
        Director::shared()->keypadDispatcher().addDelegate(this);
    } else {
        Director::shared()->keypadDispatcher().removeDelegate(this);
    }
}

void Layer::registerWithTouchDispatcher() {
    // Touches go through this virtual step both from the setter and from onEnter, so one override
    // covers both.
    registerTouches(0, true);
}

void Layer::registerTouches(int priority, bool swallowsTouches) {
    Director::shared()->touchDispatcher().addTargetedDelegate(this, priority, swallowsTouches);
}

bool Layer::touchBegan(Touch*) {
    return false;
}

void Layer::keyBackClicked() {}

void Layer::onEnter() {
    // Registered before the children, so children at the same priority hear touches first.
    if (touchEnabled_) registerWithTouchDispatcher();
    if (keypadEnabled_) Director::shared()->keypadDispatcher().addDelegate(this);
    Node::onEnter();
}

void Layer::onExit() {
    if (touchEnabled_) Director::shared()->touchDispatcher().removeDelegate(this);
    if (keypadEnabled_) Director::shared()->keypadDispatcher().removeDelegate(this);
    Node::onExit();
}

}  // namespace engine
