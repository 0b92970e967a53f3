// RemoveFromParentAndCleanUp: an instant action that takes its target out of its parent and
// stops the target's actions and schedules; the usual last step of an effect's sequence.
#pragma once

#include "engine/actions/Action.h"

class RemoveFromParentAndCleanUp : public engine::ActionInstant {
public:
    /// An autoreleased instance.
    static RemoveFromParentAndCleanUp* action();

    /// Starts on `target` and removes it from its parent with cleanup.
    void startWithTarget(engine::Node* target) override;
};
