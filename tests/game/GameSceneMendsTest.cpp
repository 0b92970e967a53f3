// The game scene's mends, each with the fixture that shows its fault: reports that come while
// play is held, a "Ready" that ends after its level did, saving without a board, a stored
// control type no board has, a stale saved board, an orphan board or one kept past its scene,
// touches that play stops or the window cancels, and coins paid beside a reward.
#include <gtest/gtest.h>

#include "GameSceneFixture.h"
#include "engine/backend/HeadlessBackend.h"
#include "engine/core/Touch.h"
#include "game/ChooseGameType.h"
#include "game/CoinsCounter.h"
#include "game/GameMenuDialog.h"
#include "game/ScoreCounter.h"
#include "host/HostBridge.h"
#include "persistence/Achievement.h"

namespace {

class GameSceneMendsTest : public GameSceneFixture {
protected:
    // Where the gem in slot (col, row) is drawn, in window units.
    engine::Point gemCentre(int col, int row) const {
        return game()->gameBoard->convertToWorldSpace(
            GameBoardFactory::positionOfBlock({col, row}));
    }
    // The forgotten finger 1 drags on to `to` and lifts: nothing moves; fresh touches then make
    // the hinted swap.
    void expectFingerMovesNothing(engine::Point to) {
        const std::string before = boardTypes();
        rig.touchMove(to, 1);
        rig.touchUp(to, 1);
        rig.stepSeconds(0.5f);
        EXPECT_EQ(boardTypes(), before);
        EXPECT_TRUE(player.playUntil([&] { return boardTypes() != before; }, 5.0f));
    }
    int noMovesCaptions() const {
        int count = 0;
        for (const std::string& text : captions()) count += text == "No Moves";
        return count;
    }
};

// A board at rest with no move during "Ready" is held, then shown once play begins.
TEST_F(GameSceneMendsTest, NoMoveDuringReadyWaitsForPlay) {
    saveRace(1, 500, 500, 300, egSwap, boardWithoutMoves());
    ASSERT_NE(start(ClassicGameScene::scene()), nullptr);
    ASSERT_EQ(game()->state, gsStart);  // resumed at once
    rig.stepSeconds(2.3f);              // the loaded board has come to rest meanwhile
    EXPECT_TRUE(game()->noMoveHeld);
    EXPECT_EQ(game()->state, gsStart);
    EXPECT_EQ(noMovesCaptions(), 0);
    EXPECT_FLOAT_EQ(race()->timer->getSecondsLeft(), 300.0f);
    ASSERT_TRUE(untilState([&] { return game()->state != gsStart; }, 1.0f));
    EXPECT_EQ(game()->state, gsNoMoves);
    EXPECT_EQ(noMovesCaptions(), 1);
    EXPECT_FALSE(game()->noMoveHeld);
    ASSERT_TRUE(untilPlaying());  // the caption ends: a new board fills, play goes on
}

// Reports that come while the game menu is open are acted on as play resumes.
TEST_F(GameSceneMendsTest, ReportsWhilePausedWaitForContinue) {
    ASSERT_TRUE(raceAtRest());
    rig.pressBack();
    ASSERT_EQ(game()->state, gsPaused);
    game()->noMove();
    reportPoints(2000);  // the level's last points, from a landing under the menu
    EXPECT_EQ(game()->state, gsPaused);
    EXPECT_EQ(game()->level, 1);
    EXPECT_EQ(sounds("LevelCompleted.mp3"), 0);
    EXPECT_EQ(noMovesCaptions(), 0);
    EXPECT_FALSE(race()->timer->isCounting());

    ASSERT_TRUE(pressButton("gp_btnContinue.png"));
    rig.stepSeconds(0.5f);
    EXPECT_EQ(game()->state, gsLevelUp);  // the level up wins; its board's noMove goes with it
    EXPECT_EQ(game()->level, 2);
    EXPECT_EQ(sounds("LevelCompleted.mp3"), 1);
    ASSERT_TRUE(untilPlaying(8.0f));
    EXPECT_EQ(noMovesCaptions(), 0);
}

// Outside play and the held states a noMove is dropped; a Race game ends once.
TEST_F(GameSceneMendsTest, NoMoveAfterTimeUpIsDropped) {
    ASSERT_TRUE(raceAtRest());
    race()->timer->setSecondsLeft(0.2f);
    ASSERT_TRUE(untilState([&] { return game()->state == gsGameOver; }, 1.0f));
    game()->noMove();
    reportPoints(5000);
    rig.stepSeconds(3.0f);
    EXPECT_EQ(game()->state, gsGameOver);
    EXPECT_EQ(game()->level, 0);
    EXPECT_EQ(noMovesCaptions(), 0);
    EXPECT_EQ(sounds("GameOver.mp3"), 1);
    EXPECT_EQ(Achievement::sharedManager()->racesPlayed, 1);
}

// A resumed game that reaches its goal during "Ready" levels up; that "Ready" does not
// start play amid the level up, and the save waits for the next level's "Ready".
TEST_F(GameSceneMendsTest, LevelUpDuringReadyKeepsReadyFromStartingPlay) {
    saveRace(1, 1990, 1990, 300, egSwap, "");
    ASSERT_NE(start(ClassicGameScene::scene()), nullptr);
    ASSERT_EQ(game()->state, gsStart);
    reportPoints(20);  // new gems matched at once
    EXPECT_EQ(game()->state, gsLevelUp);
    EXPECT_EQ(game()->level, 2);
    rig.stepSeconds(2.6f);  // the first "Ready" ends
    EXPECT_EQ(game()->state, gsLevelUp);
    EXPECT_FALSE(race()->timer->isCounting());
    EXPECT_TRUE(game()->saveAfterReady);

    ASSERT_TRUE(untilState([&] { return game()->state == gsStart; }, 2.5f));
    ASSERT_TRUE(untilPlaying());
    EXPECT_FALSE(game()->saveAfterReady);
    forgetSingletons();  // the store has the new level
    EXPECT_EQ(profile()->classicLevel, 2);
}

// Going to the background while the control type is asked saves without a board.
TEST_F(GameSceneMendsTest, BackgroundSaveWithoutABoardKeepsTheOtherFields) {
    for (bool zen : {false, true}) {
        SCOPED_TRACE(zen ? "zen" : "race");
        ASSERT_NE(start(zen ? EndlessGameScene::scene() : ClassicGameScene::scene()), nullptr);
        ASSERT_EQ(game()->state, gsAskGameType);
        ASSERT_EQ(game()->gameBoard, nullptr);
        app.applicationDidEnterBackground();
        app.applicationWillEnterForeground();
        EXPECT_EQ(engine::logCount("applicationDidEnterBackground - saveGameState"), 1);
        forgetSingletons();
        EXPECT_EQ(zen ? profile()->endlessGameBoard : profile()->classicGameBoard, "");
        EXPECT_EQ(zen ? profile()->endlessLevel : profile()->classicLevel, 1);
        engine::clearLog();
    }
}

// A resumed Race game whose stored type has no board asks for one and goes on.
TEST_F(GameSceneMendsTest, StoredTypeWithoutABoardAsksForTheType) {
    for (int stored : {0, -1, 4, 99}) {
        SCOPED_TRACE(stored);
        saveRace(3, 5000, 700, 321, stored, boardWithoutMoves());
        ASSERT_NE(start(ClassicGameScene::scene()), nullptr);
        EXPECT_EQ(game()->state, gsAskGameType);
        EXPECT_EQ(game()->gameBoard, nullptr);
        EXPECT_EQ(countOf<ChooseGameType>(game()), 1);
        choose("gp_btnSwap.png");
        EXPECT_EQ(game()->level, 3);
        EXPECT_EQ(game()->score, 5000);
        EXPECT_EQ(game()->levelProgress, 700);
        EXPECT_EQ(game()->levelTarget, 2400);
        EXPECT_FLOAT_EQ(race()->timer->getSecondsLeft(), 321.0f);
        ASSERT_NE(game()->gameBoard, nullptr);
        EXPECT_NE(game()->gameBoard->serializeToString(), boardWithoutMoves());  // a new board
        EXPECT_FALSE(game()->gameBoard->specialGemsAtStart);  // still the resumed level
    }
}

// A board the factory cannot make is never used: one line, and the type is asked again.
TEST_F(GameSceneMendsTest, ABoardThatCannotBeMadeAsksForTheTypeAgain) {
    ASSERT_NE(start(EndlessGameScene::scene()), nullptr);
    game()->gameType = static_cast<egGameType>(7);
    game()->gameLoop(gsStart);
    EXPECT_EQ(engine::logCount("no board of control type 7"), 1);
    EXPECT_EQ(game()->gameBoard, nullptr);
    EXPECT_EQ(game()->state, gsAskGameType);
    EXPECT_EQ(countOf<ChooseGameType>(game()), 2);  // the first one is still closing
    rig.stepSeconds(3.0f);                          // the "Ready" caption ends: no play
    EXPECT_EQ(game()->state, gsAskGameType);
}

// Only the first board of a resumed game continues it; later boards are new, with item 1.
TEST_F(GameSceneMendsTest, LaterBoardsOfAResumedGameAreNew) {
    holdItems({1});
    for (bool savedBoard : {true, false}) {
        SCOPED_TRACE(savedBoard ? "with a saved board" : "with none");
        saveRace(1, 100, 100, 300, egSwap, savedBoard ? boardWithoutMoves() : "");
        ASSERT_NE(start(ClassicGameScene::scene()), nullptr);
        GameBoardFactory* first = game()->gameBoard;
        ASSERT_NE(first, nullptr);
        EXPECT_FALSE(first->specialGemsAtStart);
        EXPECT_EQ(first->serializeToString() == boardWithoutMoves(), savedBoard);
        EXPECT_EQ(profile()->classicGameBoard, "");
        EXPECT_FALSE(game()->isResumedGame);
        ASSERT_TRUE(untilPlaying(6.0f));  // the saved board has no move: "No Moves" first

        reportPoints(2000);
        ASSERT_TRUE(untilState([&] { return game()->state == gsStart; }, 5.0f));
        ASSERT_NE(game()->gameBoard, nullptr);
        EXPECT_TRUE(game()->gameBoard->specialGemsAtStart);
        EXPECT_NE(game()->gameBoard->serializeToString(), boardWithoutMoves());
    }
}

// A board still present when the next is set up is removed, not left drawn.
TEST_F(GameSceneMendsTest, ABoardStillPresentIsRemovedBeforeTheNext) {
    ASSERT_TRUE(raceAtRest());
    engine::RefPtr<GameBoardFactory> old(game()->gameBoard);
    game()->setupBoard();
    EXPECT_EQ(engine::logCount("Previous gameBoard not destoryed!!"), 1);
    EXPECT_EQ(old->parent(), nullptr);
    EXPECT_NE(game()->gameBoard, old.get());
    EXPECT_EQ(countOf<GameBoardFactory>(game()), 1);
}

// A scene replaced in the middle of a level gives up the board it holds.
TEST_F(GameSceneMendsTest, ASceneLeftMidLevelGivesUpItsBoard) {
    ASSERT_TRUE(raceAtRest());
    engine::RefPtr<GameBoardFactory> board(game()->gameBoard);
    rig.runScene(engine::Scene::create());
    rig.step();
    EXPECT_EQ(board->referenceCount(), 1);  // ours alone
}

// A drag pending when the game menu opens is forgotten; that finger swaps nothing after
// Continue, a fresh one does.
TEST_F(GameSceneMendsTest, APauseForgetsAPendingDrag) {
    ASSERT_TRUE(raceAtRest());
    const engine::Point gem = gemCentre(3, 3);
    rig.touchDown(gem, 1);
    rig.touchMove(gem + engine::Point(4, 0), 1);  // not yet a third of a slot
    ASSERT_TRUE(game()->gameBoard->touchActive);
    rig.pressBack();
    ASSERT_EQ(game()->state, gsPaused);
    EXPECT_FALSE(game()->gameBoard->touchActive);
    ASSERT_TRUE(pressButton("gp_btnContinue.png"));
    rig.stepSeconds(0.5f);
    ASSERT_EQ(game()->state, gsPlaying);

    expectFingerMovesNothing(gem + engine::Point(30, 0));
}

// A cancelled touch (the window lost focus) is forgotten, never ended: it moves nothing.
TEST_F(GameSceneMendsTest, ACancelledDragMovesNothing) {
    ASSERT_TRUE(raceAtRest());
    const engine::Point gem = gemCentre(4, 2);
    rig.touchDown(gem, 1);
    rig.touchMove(gem + engine::Point(0, 4), 1);
    rig.backend().touchCancel(rig.toPixels(gem + engine::Point(0, 4)), 1);
    rig.step();
    EXPECT_FALSE(game()->gameBoard->touchActive);
    expectFingerMovesNothing(gem + engine::Point(0, 30));
}

// A touch reaches only the board it began on; none begins without a board.
TEST_F(GameSceneMendsTest, ATouchEndsWithItsBoard) {
    ASSERT_TRUE(raceAtRest());
    rig.touchDown(gemCentre(2, 5), 1);
    reportPoints(2000);  // level up: the board goes, the next one comes
    EXPECT_FALSE(game()->gameBoard->touchActive);
    ASSERT_TRUE(untilPlaying(8.0f));
    ASSERT_TRUE(untilResting());
    expectFingerMovesNothing(gemCentre(2, 5) + engine::Point(0, 30));

    ASSERT_NE(start(EndlessGameScene::scene()), nullptr);
    engine::Touch touch;
    touch.begin(0, {160, 242});
    EXPECT_FALSE(game()->touchBegan(&touch));  // no board yet
}

// Coins paid by the tile bar add to the profile, beside a reward paid meanwhile.
TEST_F(GameSceneMendsTest, CoinsAddToTheProfileBesideARatingReward) {
    ASSERT_TRUE(raceAtRest());
    ReportTally tally(game());
    tally.attach();
    const int before = profile()->coins;
    for (int i = 0; i < 3; ++i) game()->scoreCounter->addTileWithType(2);
    hostAppRated();
    applyHostRequests();  // the rating reward, paid on the main thread
    ASSERT_EQ(profile()->coins, before + kRatingRewardCoins);
    ASSERT_TRUE(untilState([&] { return game()->scoreCounter->tileCount == 0; }, 10.0f));
    EXPECT_GE(tally.coins, 9);  // the three groups of type 2 pay 3 x 3
    EXPECT_EQ(profile()->coins, before + kRatingRewardCoins + tally.coins);
    EXPECT_EQ(game()->coinsCounter->getCoins(), profile()->coins);
}

}  // namespace
