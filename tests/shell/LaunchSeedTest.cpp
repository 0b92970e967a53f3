// The game's launch seeds the random generator, whichever host starts it: a given seed deals
// the same first board every time, and launches without one deal different boards.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "shell/GameApplication.h"
#include "support/BoardFixture.h"

namespace {

// One launch of the game on a fresh rig (which starts from a reset process).
class Launch : public BoardFixture {
public:
    Launch() : BoardFixture(egSwap) {}
    // Launches the game with `seed`, then lets a swap board deal itself onto an empty grid.
    std::string firstBoard(std::optional<unsigned> seed) {
        GameApplication game(seed);
        EXPECT_TRUE(rig.launch(game));
        load(Picture(8, "........"));
        start();
        std::string text;
        for (int second = 0; second < 20 && !isFull(text); ++second) {
            seconds(1.0f);
            text = board->serializeToString();
        }
        return text;
    }

    static bool isFull(const std::string& text) {
        return std::count(text.begin(), text.end(), ',') == 3 * 64;
    }

private:
    void TestBody() override {}
};

std::string firstBoardAfterLaunch(std::optional<unsigned> seed) {
    return Launch().firstBoard(seed);
}

TEST(LaunchSeed, ASeedDealsTheSameFirstBoardAndNoSeedDealsAnother) {
    const std::string seeded = firstBoardAfterLaunch(7u);
    ASSERT_TRUE(Launch::isFull(seeded)) << seeded;
    EXPECT_EQ(firstBoardAfterLaunch(7u), seeded);
    EXPECT_NE(firstBoardAfterLaunch(8u), seeded);
    EXPECT_NE(firstBoardAfterLaunch(std::nullopt), firstBoardAfterLaunch(std::nullopt));
}

}  // namespace
