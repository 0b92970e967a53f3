// Random: the engine's own seeded generator (xorshift64*) for particles and effects. The C
// library's random() belongs to the game, so engine draws never shift the game's sequence.
#pragma once

#include <cstdint>

namespace engine {

/// Restarts the engine's sequence from `seed`.
void seedRandom(uint64_t seed);
/// The next 32 random bits.
uint32_t randomBits();
/// A float in [0, 1).
float randomUnit();
/// A float in [-1, 1].
float randomSigned();

}  // namespace engine
