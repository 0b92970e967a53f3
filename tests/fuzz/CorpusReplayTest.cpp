// Replays every fuzz target's seed corpus, so each parser's hard cases run in every build
// (and under the sanitizers in CI) without libFuzzer.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "support/FuzzTarget.h"

namespace fs = std::filesystem;

TEST(FuzzCorpus, EveryTargetReplaysItsSeeds) {
    for (const fuzz::Target& target : fuzz::targets()) {
        SCOPED_TRACE(target.name);
        fs::path dir = fs::path(LUMORA_FUZZ_CORPUS_DIR) / target.name;
        ASSERT_TRUE(fs::is_directory(dir)) << "no seed corpus at " << dir;
        int seeds = 0;
        for (const auto& file : fs::directory_iterator(dir)) {
            std::ifstream in(file.path(), std::ios::binary);
            std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                       std::istreambuf_iterator<char>());
            SCOPED_TRACE(file.path().filename().string());
            EXPECT_EQ(target.entry(bytes.data(), bytes.size()), 0);
            ++seeds;
        }
        EXPECT_GT(seeds, 0);
    }
}
