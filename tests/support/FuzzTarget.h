// Fuzz entry points: one body serves both libFuzzer (the stand-alone fuzzers built with
// LUMORA_FUZZ=ON) and the plain test that replays every target's seed corpus.
// Write a target as:  LUMORA_FUZZ_TARGET(plist) { ...use data, size...; return 0; }
// and put its seeds in tests/fuzz/corpus/plist/.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace fuzz {

using Entry = int (*)(const uint8_t* data, size_t size);
struct Target {
    const char* name;
    Entry entry;
};

/// Adds a target to the replay list; returns true so it can initialise a static.
bool registerTarget(const char* name, Entry entry);
/// Every registered target, in registration order.
const std::vector<Target>& targets();

}  // namespace fuzz

#ifdef LUMORA_FUZZ_STANDALONE
#define LUMORA_FUZZ_TARGET(name)                                              \
    static int fuzzBody_##name(const uint8_t* data, size_t size);             \
    extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { \
        return fuzzBody_##name(data, size);                                   \
    }                                                                         \
    static int fuzzBody_##name(const uint8_t* data, size_t size)
#else
#define LUMORA_FUZZ_TARGET(name)                                  \
    static int fuzzBody_##name(const uint8_t* data, size_t size); \
    [[maybe_unused]] static const bool fuzzRegistered_##name =    \
        fuzz::registerTarget(#name, fuzzBody_##name);             \
    static int fuzzBody_##name(const uint8_t* data, size_t size)
#endif
