// Ease actions: run an inner interval action with its progress reshaped by a curve. Back eases
// overshoot (t leaves 0..1 for a moment); the others stay within it.
#pragma once

#include "engine/actions/Action.h"

namespace engine {

/// Base of the eases: owns the inner action and lasts as long as it.
class ActionEase : public ActionInterval {
public:
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    /// The curve: progress in, reshaped progress out.
    virtual float ease(float t) const = 0;

protected:
    template <class T>
    static T* wrap(T* ease, ActionInterval* inner);

private:
    RefPtr<ActionInterval> inner_;
};

#define ENGINE_DECLARE_EASE(Name)                   \
    class Name : public ActionEase {                \
    public:                                         \
        static Name* create(ActionInterval* inner); \
        float ease(float t) const override;         \
    };

ENGINE_DECLARE_EASE(EaseBackIn)
ENGINE_DECLARE_EASE(EaseBackOut)
ENGINE_DECLARE_EASE(EaseExponentialIn)
ENGINE_DECLARE_EASE(EaseExponentialOut)
ENGINE_DECLARE_EASE(EaseSineIn)
ENGINE_DECLARE_EASE(EaseSineOut)
ENGINE_DECLARE_EASE(EaseSineInOut)
ENGINE_DECLARE_EASE(EaseBounceOut)

#undef ENGINE_DECLARE_EASE

}  // namespace engine
