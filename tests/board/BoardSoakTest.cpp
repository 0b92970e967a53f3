// Every board kind played by the bot for minutes of simulated time over several seeds, with the
// grid's invariants checked every frame and at every rest, and the determinism of a seeded run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "support/BoardBot.h"
#include "support/BoardFixture.h"

namespace {

struct Played {
    int moves = 0;
    int gems = 0;
    std::string fault;
};

// The log lines of the grid being misused (a bad position, an empty slot read, a lost gem).
const char* const kGridMisuse[] = {
    "out-of-bound",          "block is null",       "block is falseT null",
    "block is already null", "tile not found from", "swapping block must not be null",
};

// The first grid misuse line in the log, or an empty text.
std::string gridMisuseLogged() {
    for (const std::string& line : engine::logLines())
        for (const char* text : kGridMisuse)
            if (line.find(text) != std::string::npos) return line;
    return "";
}

class BoardSoak : public BoardFixture, public testing::WithParamInterface<egGameType> {
protected:
    BoardSoak() : BoardFixture(GetParam()) {}

    // Plays a board filled from empty for `seconds` with the bot; answers the bot's figures.
    Played play(unsigned seed, float seconds) {
        srandom(seed);
        load(std::vector<std::string>(8, "........"));
        BoardBot bot(board, &recorder);
        bot.checkInvariants = true;
        start();
        std::string fault;
        for (int frame = 0; frame < seconds * 60; ++frame) {
            frames(1);
            bot.afterFrame(1.0f / 60);
            if (fault.empty()) fault = gridMisuseLogged();
            engine::clearLog();
        }
        board->delegate = &recorder;
        return {bot.movesPlayed, bot.gemsScored, bot.fault.empty() ? fault : bot.fault};
    }
};

TEST_P(BoardSoak, ABotPlaysForMinutesAndTheGridStaysSound) {
    for (unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        const Played played = play(seed, 120.0f);
        EXPECT_EQ(played.fault, "");
        EXPECT_GT(played.moves, 40);
        EXPECT_GT(played.gems, 3 * 40);
        unload();
        recorder.reports.clear();
    }
}

TEST_P(BoardSoak, TheSameSeedAndTouchesGiveTheSameBoardAndReports) {
    const Played first = play(11, 40.0f);
    const std::string firstBoard = board->serializeToString();
    const std::vector<std::string> firstReports = lines();
    unload();
    recorder.reports.clear();

    const Played second = play(11, 40.0f);
    EXPECT_GT(first.moves, 5);
    EXPECT_EQ(second.moves, first.moves);
    EXPECT_EQ(board->serializeToString(), firstBoard);
    EXPECT_EQ(lines(), firstReports);
}

INSTANTIATE_TEST_SUITE_P(EveryKind, BoardSoak, testing::Values(egSwap, egSlide, egTap),
                         [](const testing::TestParamInfo<egGameType>& info) {
                             return std::string(info.param == egSwap    ? "Swap"
                                                : info.param == egSlide ? "Slide"
                                                                        : "Tap");
                         });

}  // namespace
