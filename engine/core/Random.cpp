#include "engine/core/Random.h"

namespace engine {

namespace {
constexpr uint64_t kDefaultSeed = 0x9E3779B97F4A7C15ull;
uint64_t state = kDefaultSeed;
}  // namespace

void seedRandom(uint64_t seed) {
    state = seed != 0 ? seed : kDefaultSeed;  // xorshift stays at 0 once there
}

uint32_t randomBits() {
    state ^= state >> 12;
    state ^= state << 25;
    state ^= state >> 27;
    return static_cast<uint32_t>((state * 0x2545F4914F6CDD1Dull) >> 32);
}

float randomUnit() {
    return static_cast<float>(randomBits() >> 8) * (1.0f / 16777216.0f);
}

float randomSigned() {
    // 2^24 + 1 steps from -1 to 1, both ends included.
    return static_cast<float>(randomBits() % 16777217u) * (2.0f / 16777216.0f) - 1.0f;
}

}  // namespace engine
