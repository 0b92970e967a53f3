// ScoreCounterDelegate: what the score counter's owner hears from its tile bar: the coins an
// entry pays as it leaves the bar (n squared for an entry that gathered n groups).
#pragma once

#include <cstdint>

class ScoreCounterDelegate {
public:
    virtual ~ScoreCounterDelegate() = default;
    /// `n` coins were earned; called from the counter's own scheduled step.
    virtual void addCoins(int32_t n) = 0;
};
