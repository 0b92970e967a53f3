// ActionTween: animates a named float property of any node that implements TweenDelegate,
// from one value to another over the duration.
#pragma once

#include <string>

#include "engine/actions/Action.h"

namespace engine {

/// Receives the tweened value of the property `key`.
class TweenDelegate {
public:
    virtual ~TweenDelegate() = default;
    virtual void updateTweenAction(float value, const char* key) = 0;
};

class ActionTween : public ActionInterval {
public:
    /// Tweens `key` from `from` to `to`; the target must be a TweenDelegate.
    static ActionTween* create(float duration, const std::string& key, float from, float to);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    std::string key_;
    float from_ = 0, to_ = 0;
    TweenDelegate* delegate_ = nullptr;
};

}  // namespace engine
