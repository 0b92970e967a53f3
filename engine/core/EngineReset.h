// EngineReset: puts every process-wide piece of the engine back to the state of a fresh start
// (focus ring, director, pool, sound engine, caches, store, files, random sequence, log). The
// game's own reset calls it last; a test harness calls that between tests.
#pragma once

namespace engine {

/// Releases every scene and scheduled target, shuts the sound engine down, empties the caches,
/// closes the store, points the files back at their defaults, reseeds the engine's random
/// sequence and empties the log ring (which writes to stderr again).
void resetEngine();

}  // namespace engine
