/*
 * Turns interval progress into a float and passes it with the key to the target's TweenDelegate
 * side. startWithTarget does the cast once, so update() only interpolates.
 */
#include "engine/actions/ActionTween.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Node.h"

namespace engine {

ActionTween* ActionTween::create(float duration, const std::string& key, float from, float to) {
    auto* tween = new ActionTween;
    tween->setDuration(std::max(0.0f, duration));
    tween->key_ = key;
    tween->from_ = from;
    tween->to_ = to;
    return autoreleased(tween);
}

void ActionTween::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Null when the node lacks the interface; update() then sends nothing.
    delegate_ = dynamic_cast<TweenDelegate*>(target);
    if (!delegate_) log("ActionTween: the target of \"%s\" is not a TweenDelegate", key_.c_str());
}

void ActionTween::update(float t) {
    if (target_ && delegate_) delegate_->updateTweenAction(from_ + (to_ - from_) * t, key_.c_str());
}

}  // namespace engine
