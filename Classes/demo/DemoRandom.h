// DemoRandom: the demo's own random numbers (xorshift64*), apart from the game's random() and
// the engine's generator, so that whatever the demo decides shifts neither.
#pragma once

#include <cstdint>

class DemoRandom {
public:
    explicit DemoRandom(uint64_t seed) : state_(seed | 1) {}

    /// A number in [0, 1).
    double unit() {
        state_ ^= state_ >> 12;
        state_ ^= state_ << 25;
        state_ ^= state_ >> 27;
        return static_cast<double>((state_ * 2685821657736338717ull) >> 11) / 9007199254740992.0;
    }
    /// A whole number from 0 to n - 1 (n > 0).
    int below(int n) { return static_cast<int>(unit() * n) % n; }

private:
    uint64_t state_;
};
