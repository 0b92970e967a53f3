/*
 * Checks which lines a bounded in-memory log keeps and how it treats long ones. The log is shared
 * by the whole process, so each test clears it before writing.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"

TEST(Log, RingKeepsTheNewestLinesInOrder) {
    engine::setLogToStderr(false);
    engine::clearLog();
    for (std::size_t i = 0; i < engine::kLogRingLines + 3; ++i) engine::log("line %zu.", i);
    auto lines = engine::logLines();
    ASSERT_EQ(lines.size(), engine::kLogRingLines);
    EXPECT_EQ(lines.front(), "line 3.");
    EXPECT_EQ(lines.back(), "line " + std::to_string(engine::kLogRingLines + 2) + ".");
    EXPECT_FALSE(engine::logContains("line 2."));  // pushed out by the newest lines
    EXPECT_EQ(engine::logCount("line 3."), 1);
}

TEST(Log, LinesWithAFewHundredCharactersStayWhole) {
    engine::setLogToStderr(false);
    engine::clearLog();
    std::string text(600, 'z');
    engine::log("Serialized:%s", text.c_str());
    EXPECT_EQ(engine::logLines().back(), "Serialized:" + text);
}

TEST(Log, OverlongLinesAreCutNotOverrun) {
    engine::setLogToStderr(false);
    engine::clearLog();
    std::string huge(engine::kLogLineChars * 3, 'x');
    engine::log("%s", huge.c_str());
    auto lines = engine::logLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].size(), engine::kLogLineChars - 1);
}
