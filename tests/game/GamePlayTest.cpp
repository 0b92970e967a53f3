// Whole games played through the scene as a player plays them: a Race game from its scene
// through the control-type dialog, play and "Time's Up" to the summary and out; a Zen game
// through a level up, left by the game menu's "Main menu" and started again; and the same game
// twice from the same seed and touches.
#include <gtest/gtest.h>

#include <tuple>

#include "GameSceneFixture.h"
#include "engine/core/Director.h"
#include "engine/core/Random.h"
#include "game/GameMenuDialog.h"
#include "game/GameOverDialog.h"
#include "game/ScoreCounter.h"
#include "persistence/Achievement.h"
#include "presentation/KoMenu.h"
#include "shell/MainMenu.h"
#include "social/LeaderBoard.h"

namespace {

class GamePlayTest : public GameSceneFixture {};

TEST_F(GamePlayTest, RaceGoesFromTheControlTypeDialogThroughPlayToTheSummaryAndOut) {
    holdItems({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13});
    profile()->coins = 50;
    ASSERT_NE(start(ClassicGameScene::scene()), nullptr);
    ASSERT_EQ(game()->state, gsAskGameType);
    choose("gp_btnSwap.png");
    ASSERT_EQ(game()->gameType, egSwap);
    ReportTally tally(game());
    tally.attach();  // before the first fill: its matches score too
    ASSERT_TRUE(untilPlaying());
    EXPECT_EQ(game()->scoreMultiplier, 2);  // items 2 and 9: doubled once
    EXPECT_FLOAT_EQ(race()->timer->secondsMax, 660.0f);

    // A short game: the clock is set to 40 s once play begins.
    race()->timer->setSecondsLeft(40.0f);
    ASSERT_TRUE(player.playUntil(
        [&] {
            tally.attach();
            return game()->state == gsGameOver;
        },
        200.0f));
    EXPECT_GT(player.movesPlayed, 10);
    EXPECT_GT(tally.groups, 10);
    EXPECT_EQ(sounds("GameOver.mp3"), 1);
    EXPECT_EQ(captions().back(), "Time's Up");
    const int64_t finalScore = game()->score;
    EXPECT_EQ(finalScore, tally.points * 2);

    // The summary comes with the caption's end; the tile bar pays out meanwhile.
    ASSERT_TRUE(untilState([&] { return countOf<GameOverDialog>(game()) == 1; }, 3.0f));
    ASSERT_TRUE(untilState(
        [&] {
            tally.attach();
            return game()->scoreCounter->tileCount == 0;
        },
        30.0f));
    EXPECT_EQ(profile()->coins, 50 + tally.coins);
    EXPECT_EQ(profile()->classicLevel, 0);
    EXPECT_EQ(profile()->classicScore, finalScore);
    EXPECT_EQ(profile()->classicHighestScore, finalScore);  // a new record
    EXPECT_EQ(Achievement::sharedManager()->racesPlayed, 1);
    for (int item = 1; item <= ShopItemStatus::kCount; ++item) {
        EXPECT_EQ(ShopItemStatus::isOn(item), item >= 9) << "item " << item;
    }

    // A touch anywhere closes the summary (no closing animation); the way out follows.
    rig.tap({20, 20});
    rig.stepSeconds(KoMenu::kHandlerDelay);
    rig.step(2);
    EXPECT_EQ(game(), nullptr);  // the game screen has been left for the leaderboard
    EXPECT_NE(rig.findChild<LeaderBoard>(rig.runningScene()), nullptr);

    // What was stored is what the game ended with.
    forgetSingletons();
    EXPECT_EQ(profile()->classicLevel, 0);
    EXPECT_EQ(profile()->classicScore, finalScore);
    EXPECT_EQ(profile()->classicHighestScore, finalScore);
    EXPECT_EQ(profile()->coins, 50 + tally.coins);
    EXPECT_EQ(profile()->gamePlayed, 1);
}

TEST_F(GamePlayTest, ZenLevelsUpIsLeftByTheMenuAndResumesOnANewBoard) {
    // A Zen game saved 150 points short of its first goal.
    profile()->endlessScore = 2350;
    profile()->endlessLevel = 1;
    profile()->endlessLevelScore = 2350;
    profile()->savePlayer();
    ASSERT_NE(start(EndlessGameScene::scene()), nullptr);
    ASSERT_EQ(game()->state, gsAskGameType);  // a Zen game always asks
    EXPECT_EQ(game()->levelTarget, 2500);
    choose("gp_btnSwap.png");
    EXPECT_EQ(game()->levelProgress, 2350);
    ASSERT_TRUE(untilPlaying());

    ASSERT_TRUE(player.playUntil([&] { return game()->state == gsLevelUp; }, 120.0f));
    EXPECT_EQ(game()->level, 2);
    EXPECT_EQ(sounds("LevelCompleted.mp3"), 1);
    ASSERT_TRUE(untilPlaying(8.0f));  // the level up's pause, then the next "Ready"
    EXPECT_EQ(game()->levelTarget, 2500);
    player.playSeconds(5.0f);
    ASSERT_TRUE(untilResting());

    // Paused at rest and left by "Main menu": the game was saved as the menu opened.
    press(engine::findImageItem(game(), "gp_btnPause.png"));
    ASSERT_EQ(game()->state, gsPaused);
    const int64_t score = game()->score;
    const int32_t progress = game()->levelProgress;
    const std::string board = profile()->endlessGameBoard;
    EXPECT_FALSE(board.empty());
    rig.stepSeconds(0.3f);
    press(engine::findImageItem(rig.runningScene(), "gp_btnMainMenu.png"));
    rig.stepSeconds(0.6f);
    ASSERT_NE(runningScreen<MainMenu>(), nullptr);

    // Started again after a restart: the type is asked, the rest goes on, on a new board.
    forgetSingletons();
    ASSERT_NE(start(EndlessGameScene::scene()), nullptr);
    EXPECT_EQ(game()->state, gsAskGameType);
    EXPECT_EQ(game()->score, score);
    EXPECT_EQ(game()->level, 2);
    EXPECT_EQ(game()->levelProgress, progress);
    choose("gp_btnSwap.png");
    EXPECT_EQ(game()->levelProgress, progress);  // kept by "Ready"
    ASSERT_TRUE(untilPlaying());
    ASSERT_TRUE(untilResting());
    EXPECT_NE(game()->gameBoard->serializeToString(), board);
}

TEST_F(GamePlayTest, TheSameSeedAndTouchesGiveTheSameGame) {
    auto play = [&] {
        profile()->resetPlayer();  // a new Race game each time
        profile()->isHelpShown = true;
        srandom(11);
        engine::seedRandom(0);
        ScenePlayer hands(rig);
        if (!start(ClassicGameScene::scene()))
            return std::make_tuple(-1, int64_t(-1), std::string());
        choose();
        hands.playSeconds(30.0f);
        return std::make_tuple(hands.movesPlayed, game()->score, boardTypes());
    };
    const auto first = play();
    const auto second = play();
    EXPECT_GT(std::get<0>(first), 10);
    EXPECT_EQ(first, second);
}

}  // namespace
