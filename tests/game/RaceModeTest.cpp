// Race mode on the game scene: a paused game resumed after a restart, the clock standing still
// outside play, time running out during "No Moves", the level-up bonus and the shop items.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "GameSceneFixture.h"
#include "game/GameOverDialog.h"
#include "persistence/Achievement.h"

namespace {

// Plays the race through the scene itself: a test stores a state, starts a scene, picks a game
// with choose() unless a saved one resumes, and steps frames through rig. Button presses and
// reportPoints() are the inputs; game(), race() and profile() are what gets read back. The game
// moves between states over several frames, so a test waits with untilPlaying() or untilState()
// before it relies on one. Stored data outlives a start within a test, so the tests with tables
// clear items and level before each row.
class RaceModeTest : public GameSceneFixture {};

TEST_F(RaceModeTest, APausedGameResumesAtOnceAfterARestart) {
    ASSERT_NE(start(ClassicGameScene::scene()), nullptr);
    choose("gp_btnSlide.png");
    ASSERT_TRUE(untilPlaying());
    ASSERT_TRUE(untilResting());
    // Brings the clock to a fraction of a second, because the resumed race is expected to hold
    // whole seconds only: 598.7 s left has to come back as 598.
    rig.stepSeconds(1.3f);
    ASSERT_TRUE(pressButton("gp_btnPause.png"));
    ASSERT_EQ(game()->state, gsPaused);
    const int level = game()->level;
    const int64_t score = game()->score;
    const int32_t progress = game()->levelProgress;
    const int seconds = static_cast<int>(race()->timer->getSecondsLeft());
    // Level, score, seconds and board are copied before forgetSingletons(), since afterwards
    // game() and profile() answer for the restarted game.
    const std::string board = profile()->classicGameBoard;
    ASSERT_FALSE(board.empty());
    EXPECT_LT(seconds, 600);

    forgetSingletons();  // a restart: the profile comes from the store
    ASSERT_NE(start(ClassicGameScene::scene()), nullptr);
    EXPECT_EQ(game()->state, gsStart);  // no question: the game goes on at once
    EXPECT_EQ(game()->gameType, egSlide);
    EXPECT_EQ(game()->level, level);
    EXPECT_EQ(game()->score, score);
    EXPECT_EQ(game()->levelProgress, progress);
    EXPECT_FLOAT_EQ(race()->timer->getSecondsLeft(), static_cast<float>(seconds));
    ASSERT_NE(game()->gameBoard, nullptr);
    EXPECT_EQ(game()->gameBoard->serializeToString(), board);
    EXPECT_EQ(game()->scoreMultiplier, 1);
}

// The three halts are checked with exact equality, as a stopped clock must not lose even one
// frame. The running stretches between them prove that it starts again each time.
TEST_F(RaceModeTest, TheClockStandsStillInReadyWhilePausedAndInTheLevelUp) {
    ASSERT_NE(start(ClassicGameScene::scene()), nullptr);
    choose();
    CountDownTimer* timer = race()->timer;
    rig.stepSeconds(2.4f);  // "Ready"
    EXPECT_FLOAT_EQ(timer->getSecondsLeft(), 600.0f);
    ASSERT_TRUE(untilPlaying());
    rig.stepSeconds(1.0f);
    // The tolerance of 0.05 s is three frames of 1/60 s, for the frames that pass while
    // untilPlaying() notices the change.
    EXPECT_NEAR(timer->getSecondsLeft(), 599.0f, 0.05f);

    rig.pressBack();
    const float paused = timer->getSecondsLeft();
    rig.stepSeconds(3.0f);
    EXPECT_FLOAT_EQ(timer->getSecondsLeft(), paused);
    ASSERT_TRUE(pressButton("gp_btnContinue.png"));
    ASSERT_TRUE(untilPlaying());

    reportPoints(2000);
    ASSERT_EQ(game()->state, gsLevelUp);
    // Read after the level-up state is entered, so a bonus paid at that moment is already in the
    // value.
    const float levelledUp = timer->getSecondsLeft();
    ASSERT_TRUE(untilState([&] { return game()->state == gsStart; }, 5.0f));
    // The next level goes through its own "Ready", and the clock must stand still there as it did
    // for the first level.
    rig.stepSeconds(2.4f);
    EXPECT_FLOAT_EQ(timer->getSecondsLeft(), levelledUp);
    ASSERT_TRUE(untilPlaying());
    rig.stepSeconds(0.5f);
    EXPECT_LT(timer->getSecondsLeft(), levelledUp);
}

// The clock runs out during "No Moves": no game over before the caption ends, then one.
TEST_F(RaceModeTest, TimeRunningOutDuringNoMovesEndsTheGameOnceAfterTheCaption) {
    // The fourth argument is the seconds left: the shop test below passes 300 and reads 05:00. One
    // second is shorter than the caption, so the time runs out while "No Moves" is still up.
    saveRace(1, 300, 300, 1, egSwap, boardWithoutMoves());
    ASSERT_NE(start(ClassicGameScene::scene()), nullptr);
    ASSERT_TRUE(untilState([&] { return game()->state == gsNoMoves; }, 3.0f));
    rig.stepSeconds(2.3f);  // the clock reaches 0 s under the caption
    EXPECT_FLOAT_EQ(race()->timer->getSecondsLeft(), 0.0f);
    EXPECT_EQ(game()->state, gsNoMoves);
    EXPECT_EQ(sounds("GameOver.mp3"), 0);

    ASSERT_TRUE(untilState([&] { return game()->state == gsGameOver; }, 0.5f));
    // Three further seconds give a second game over, from the clock or from the board, time to
    // show up in the counts below.
    rig.stepSeconds(3.0f);
    EXPECT_EQ(game()->state, gsGameOver);
    EXPECT_EQ(sounds("GameOver.mp3"), 1);
    EXPECT_EQ(countOf<GameOverDialog>(game()), 1);
    EXPECT_EQ(Achievement::sharedManager()->racesPlayed, 1);
    int timesUp = 0;
    // The comparison yields a bool, so each matching caption adds 1.
    for (const std::string& text : captions()) timesUp += text == "Time's Up";
    EXPECT_EQ(timesUp, 0);  // shown once, and gone
}

// Items 3, 4 and 5 are worth 5, 10 and 15 s and add up: 300 + 30 gives 330. The sum stops at the
// full 600 s, so 590 + 30 gives 600 and not 620.
TEST_F(RaceModeTest, LevelUpAddsTheBonusOfItemsThreeToFiveUpToTheFullTime) {
    struct Case {
        std::vector<int> items;
        float left, expected;
    };
    const Case cases[] = {
        {{}, 300, 300},  {{3}, 300, 305},       {{4}, 300, 310},
        {{5}, 300, 315}, {{3, 4, 5}, 300, 330}, {{3, 4, 5}, 590, 600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.items.size() << " items, " << c.left << " s");
        // Empties the shop first, otherwise the items of the previous row would still count.
        holdItems({});
        for (int item : c.items) ShopItemStatus::set(item, true);
        profile()->classicLevel = 0;  // a new game each time
        ASSERT_NE(start(ClassicGameScene::scene()), nullptr);
        choose();
        ASSERT_TRUE(untilPlaying());
        // Set directly before the points that finish the level, so hardly more than one frame can
        // pass before the bonus is read; 0.02 s covers that.
        race()->timer->setSecondsLeft(c.left);
        reportPoints(2000);
        ASSERT_EQ(game()->state, gsLevelUp);
        EXPECT_NEAR(race()->timer->getSecondsLeft(), c.expected, 0.02f);
        EXPECT_EQ(game()->level, 2);
        EXPECT_EQ(game()->levelTarget, 2200);
        int flashes = 0;
        // The flash is recognised only by its z order of 3 among the timer's children; another
        // child at that order would be counted too.
        for (engine::Node* child : race()->timer->children()) flashes += child->zOrder() == 3;
        EXPECT_EQ(flashes, 1);  // also for no bonus
        EXPECT_FALSE(race()->timer->isCounting());
    }
}

// Items 2 and 9 both double the score, yet together they still give 2 and not 4. Items 10 to 13
// together add one minute, 10:00 to 11:00. Item 1 concerns the special gems, and 6 to 8 the three
// flags under `others`.
TEST_F(RaceModeTest, ShopItemsApplyAtTheStartOfAGameAndToItsBoards) {
    struct Case {
        std::vector<int> items;
        bool resumed;
        int multiplier;
        const char* clock;
        // Special gems need two columns because a resumed race goes without them on its first
        // board and gets them on later ones.
        bool firstSpecials, laterSpecials, others;
    };
    const Case cases[] = {
        {{}, false, 1, "10:00", false, false, false},
        {{2}, false, 2, "10:00", false, false, false},
        {{9}, false, 2, "10:00", false, false, false},
        {{2, 9}, false, 2, "10:00", false, false, false},
        {{10, 11, 12, 13}, false, 1, "11:00", false, false, false},
        {{1, 6, 7, 8}, false, 1, "10:00", true, true, true},
        {{1, 2, 6, 7, 8}, true, 1, "05:00", false, true, true},  // resumed: no doubling
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.items.size() << " items" << (c.resumed ? ", resumed" : ""));
        holdItems({});
        for (int item : c.items) ShopItemStatus::set(item, true);
        profile()->classicLevel = 0;
        // Has to follow the reset of classicLevel, which would otherwise wipe the saved race. With
        // a saved race the scene asks nothing, hence no choose() for this row.
        if (c.resumed) saveRace(1, 0, 0, 300, egSwap, "");
        ASSERT_NE(start(ClassicGameScene::scene()), nullptr);
        if (!c.resumed) choose();
        EXPECT_EQ(game()->scoreMultiplier, c.multiplier);
        EXPECT_EQ(race()->timer->timeLabel->string(), c.clock);
        for (bool later : {false, true}) {
            SCOPED_TRACE(later ? "later board" : "first board");
            // Fetched again in each pass, since the level-up in between may have put a new board
            // in place.
            GameBoardFactory* board = game()->gameBoard;
            ASSERT_NE(board, nullptr);
            EXPECT_EQ(board->specialGemsAtStart, later ? c.laterSpecials : c.firstSpecials);
            EXPECT_EQ(board->bigBombs, c.others);
            EXPECT_EQ(board->timeBonusGems, c.others);
            EXPECT_EQ(board->chainBoost, c.others);
            // The level-up below is needed only once, to get from the first board to the later
            // one.
            if (later) break;
            ASSERT_TRUE(untilPlaying());
            reportPoints(2000);
            ASSERT_TRUE(untilState([&] { return game()->state == gsStart; }, 5.0f));
        }
    }
}

TEST_F(RaceModeTest, ZenTakesNoShopItem) {
    holdItems({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13});
    ASSERT_NE(start(EndlessGameScene::scene()), nullptr);
    choose();
    EXPECT_EQ(game()->scoreMultiplier, 1);
    GameBoardFactory* board = game()->gameBoard;
    EXPECT_FALSE(board->specialGemsAtStart || board->bigBombs || board->timeBonusGems ||
                 board->chainBoost);
    // Zen has no clock node at all, so there is nothing for the time items to act on.
    EXPECT_EQ(countOf<CountDownTimer>(game()), 0);
}

}  // namespace
