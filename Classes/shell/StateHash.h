// StateHash: the whole state of the game as one number, so that two runs can be compared (a
// replay against its recording, two runs with one seed): the profile's fields, every value in
// the store (achievements, shop items, gift times; not the window's place) and the game on screen
// (board, score, level, the Race clock). The time of day is not state: it is an input (pinned by a
// recording).
#pragma once

#include <cstdint>
#include <string>

/// The state as text, one "name=value" per line: what the hash is taken over.
std::string gameStateText();
/// The 64-bit FNV-1a hash of gameStateText().
uint64_t gameStateHash();
