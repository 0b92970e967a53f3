// The game scene's rules, as tables where they are tables: points, pop-ups and clear sounds;
// the level goal; backgrounds and themes by level; the captions' timing; the base hooks; the
// help before a first game; the pause only in play; the rating request every fifth game; the
// summary's congratulation; the screen shake; touches outside the board and under a dialog.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "GameSceneFixture.h"
#include "board/TileClass.h"
#include "engine/render/Sprite.h"
#include "game/GameMenuDialog.h"
#include "game/GameOverDialog.h"
#include "game/GameSettingsDialog.h"
#include "host/HostBridge.h"
#include "platform/host/DesktopHost.h"
#include "presentation/KoLabelBMFont.h"
#include "presentation/Theme.h"
#include "shell/Instructions.h"

namespace {

// Brings a game scene into a known state, acts on it, steps the rig's clock by a chosen time and
// reads back what the scene then shows. The scene is reached through the fixture's start(),
// choose() and waiting helpers; the action is either a direct call on game() or a simulated touch,
// button or back key. Captions, pop-ups, backgrounds and themes are found among the scene's direct
// children by their z order. The tables run all their rows in one test, so score, sound and page
// counts are read before the action and compared as differences.
class GameSceneRulesTest : public GameSceneFixture {
protected:
    // The newest pop-up score on the screen.
    engine::LabelBMFont* newestPopUp() const {
        // Keeps the last match, so "newest" rests on later pop-ups standing later among the
        // children. With no child at that z order the answer is null, which is how a caller sees
        // that the pop-ups are gone.
        engine::LabelBMFont* newest = nullptr;
        for (engine::Node* child : game()->children()) {
            if (child->zOrder() == GameScene::kPopUpZOrder) {
                newest = dynamic_cast<engine::LabelBMFont*>(child);
            }
        }
        return newest;
    }
    // Searches depth first, the root included, and needs the whole string to match. The root must
    // not be null: its children are read whenever it is not the label itself.
    static bool hasLabel(engine::Node* root, const std::string& text) {
        if (auto* label = dynamic_cast<engine::LabelBMFont*>(root);
            label && label->string() == text) {
            return true;
        }
        for (engine::Node* child : root->children()) {
            if (hasLabel(child, text)) return true;
        }
        return false;
    }
    // A new Race game that scores `points` in play, then runs out of time.
    void raceUntilTimeUp(int points = 0) {
        // Level 0 leaves no saved game to resume, so choose() meets the control-type question even
        // when an earlier round of a loop has just played. A failed ASSERT here ends only this
        // helper; the calling test goes on.
        profile()->classicLevel = 0;
        ASSERT_NE(start(ClassicGameScene::scene()), nullptr);
        choose();
        ASSERT_TRUE(untilPlaying());
        if (points > 0) reportPoints(points);
        // Leaves a tenth of a second, so the wait of at most one second below is enough to see the
        // time run out.
        race()->timer->setSecondsLeft(0.1f);
        ASSERT_TRUE(untilState([&] { return game()->state == gsGameOver; }, 1.0f));
    }
};

TEST_F(GameSceneRulesTest, AGroupScoresChainTimesCountTimesTheMultiplier) {
    struct Case {
        int chain, count, multiplier, type;
        const char* shown;
        const char* sound;
    };
    // The first row is 3 * 4 * 2 = 24. The second has chain 12 but a count and multiplier of 1, so
    // the points still use the full chain while the sound stops at the eighth.
    const Case cases[] = {
        {3, 4, 2, 1, "24", "tileClear03.mp3"},
        {12, 1, 1, 4, "12", "tileClear08.mp3"},  // chains beyond 8 keep the eighth sound
        {1, 5, 1, 0, "5", "tileClear01.mp3"},
    };
    ASSERT_TRUE(raceAtRest());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        game()->scoreMultiplier = c.multiplier;
        // The rows share one game and its totals keep growing (24, then 36, then 41 points added),
        // so each row is measured from where the last one ended.
        const int64_t score = game()->score;
        const int32_t progress = game()->levelProgress;
        const int before = sounds(c.sound);
        game()->addGroupScore({100, 60}, c.type, c.chain, 0.1f, c.count);
        const int points = c.chain * c.count * c.multiplier;
        EXPECT_EQ(game()->score, score + points);
        EXPECT_EQ(game()->levelProgress, progress + points);
        EXPECT_EQ(sounds(c.sound), before + 1);
        engine::LabelBMFont* popUp = newestPopUp();
        ASSERT_NE(popUp, nullptr);
        EXPECT_EQ(popUp->string(), c.shown);
        EXPECT_EQ(popUp->color(), TileClass::colorOfType(c.type));
        // The point handed in is in the board's coordinates, but the pop-up is a child of the
        // scene, so the board's origin is added.
        EXPECT_EQ(popUp->position(),
                  engine::Point(100, 60) + game()->gameBoard->boundingBox().origin);
        EXPECT_FALSE(popUp->isVisible());  // until its delay has passed
        // The delay passed above is 0.1 s; 0.15 s goes just past it, while the label is still on
        // the screen.
        rig.stepSeconds(0.15f);
        EXPECT_TRUE(popUp->isVisible());
    }
    rig.stepSeconds(1.0f);
    EXPECT_EQ(newestPopUp(), nullptr);  // each removes itself
}

// 2400 + 400 = 2800 passes the first level's goal. The excess is dropped, so level 2 begins at 0
// of its 2500 points.
TEST_F(GameSceneRulesTest, PointsBeyondTheGoalAreNotCarriedIntoTheNextLevel) {
    ASSERT_NE(start(EndlessGameScene::scene()), nullptr);
    choose();
    ASSERT_TRUE(untilPlaying());
    game()->levelProgress = 2400;
    reportPoints(400);
    EXPECT_EQ(game()->state, gsLevelUp);
    EXPECT_EQ(game()->level, 2);
    EXPECT_EQ(game()->levelProgress, 0);
    EXPECT_EQ(game()->levelTarget, 2500);
    // The level number is already 2 during the level-up; the label is read only once the next
    // level's start state is reached.
    ASSERT_TRUE(untilState([&] { return game()->state == gsStart; }, 5.0f));
    EXPECT_EQ(game()->levelLabel->string(), "2");
}

TEST_F(GameSceneRulesTest, BackgroundAndThemeFollowTheLevel) {
    struct Case {
        int level;
        const char* background;
        int theme;
    };
    // The pictures in these rows fit level % 7 + 1: level 5 shows 06, and level 7 wraps round to
    // 01. Going from 7 back to 6 shows that the level passed in decides, not the one before.
    const Case cases[] = {
        {1, "gp_bg02.png", 2}, {5, "gp_bg06.png", 1}, {7, "gp_bg01.png", 3}, {6, "gp_bg07.png", 2}};
    ASSERT_NE(start(EndlessGameScene::scene()), nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        game()->changeTheme(c.level);
        ASSERT_NE(game()->background, nullptr);
        EXPECT_TRUE(engine::showsPicture(game()->background, c.background));
        EXPECT_EQ(game()->background->zOrder(), 0);
        ASSERT_NE(game()->theme, nullptr);
        EXPECT_EQ(game()->theme->zOrder(), 1);
        // 0 stands for a theme of none of the three classes, so a wrong kind shows up as a number
        // in the failure message.
        const int theme = dynamic_cast<Theme01*>(game()->theme)   ? 1
                          : dynamic_cast<Theme02*>(game()->theme) ? 2
                          : dynamic_cast<Theme03*>(game()->theme) ? 3
                                                                  : 0;
        EXPECT_EQ(theme, c.theme);
        // The pointers checked above would look right even if a replaced node were still attached,
        // so the children at each z order are counted too.
        int backgrounds = 0, themes = 0;  // the old ones are gone
        for (engine::Node* child : game()->children()) {
            backgrounds += child->zOrder() == 0;
            themes += child->zOrder() == 1;
        }
        EXPECT_EQ(backgrounds, 1);
        EXPECT_EQ(themes, 1);
    }
    game()->changeTheme(-1);
    EXPECT_EQ(game()->theme, nullptr);
    EXPECT_EQ(game()->background, nullptr);
}

// The steps add up to 0.5 + 1.9 = 2.4 s, still in the start state, and then 2.55 s, in play. The
// callback is thus held between those two times.
TEST_F(GameSceneRulesTest, ReadyStretchesInAndCallsBackAfterTwoAndAHalfSeconds) {
    ASSERT_NE(start(EndlessGameScene::scene()), nullptr);
    choose();
    ASSERT_EQ(game()->state, gsStart);
    KoLabelBMFont* ready = nullptr;
    for (engine::Node* child : game()->children()) {
        if (child->zOrder() == GameScene::kCaptionZOrder)
            ready = dynamic_cast<KoLabelBMFont*>(child);
    }
    ASSERT_NE(ready, nullptr);
    // The width is the divisor in the scale check below, so it has to be positive before going on.
    ASSERT_GT(ready->contentSize().width, 0.0f);
    EXPECT_EQ(ready->string(), "Ready");
    // The caption starts 500 units wide whatever its text: a label 200 wide would start at scale
    // 2.5. Its height starts at a fifth.
    EXPECT_NEAR(ready->scaleX(), 500.0f / ready->contentSize().width, 1e-3);
    EXPECT_FLOAT_EQ(ready->scaleY(), 0.2f);
    EXPECT_EQ(ready->opacity(), 0);
    EXPECT_EQ(ready->position(), engine::Point(165, 240));
    EXPECT_EQ(ready->color(), (engine::Color3B{255, 80, 77}));
    EXPECT_EQ(ready->anchorPoint(), engine::Point(0.5f, 0.65f));

    rig.stepSeconds(0.5f);  // faded in and stretched to its size
    EXPECT_EQ(ready->opacity(), 255);
    EXPECT_NEAR(ready->scaleX(), 0.9f, 0.01f);
    EXPECT_NEAR(ready->scaleY(), 1.0f, 0.01f);
    rig.stepSeconds(1.9f);  // 2.4 s in
    EXPECT_EQ(game()->state, gsStart);
    rig.stepSeconds(0.15f);
    EXPECT_EQ(game()->state, gsPlaying);
    EXPECT_TRUE(captions().empty());
}

TEST_F(GameSceneRulesTest, ACaptionWithNothingToMeasureStartsAtScaleOne) {
    ASSERT_NE(start(EndlessGameScene::scene()), nullptr);
    game()->showCaption("", nullptr);  // no width: no division by it
    // Counting guards the loop, which would pass unnoticed if it met no caption. The control type
    // is not chosen here, so "Ready" does not add a second one.
    int captions = 0;
    for (engine::Node* child : game()->children()) {
        if (child->zOrder() != GameScene::kCaptionZOrder) continue;
        EXPECT_FLOAT_EQ(child->scaleX(), 1.0f);
        ++captions;
    }
    EXPECT_EQ(captions, 1);
    rig.stepSeconds(1.0f);
    // Checks again after the animation has run, since an infinite or NaN starting scale would
    // carry on into the later frames.
    for (engine::Node* child : game()->children()) EXPECT_TRUE(std::isfinite(child->scaleX()));
}

TEST_F(GameSceneRulesTest, ABareGameSceneLogsItsMissingHooks) {
    // Uses the base class itself rather than a Race or Zen scene, so the hooks that run are the
    // base's own. The first step already reaches the resume question and logs the first message.
    engine::Scene* scene = GameScene::sceneWithLayer(engine::create<GameScene>());
    rig.runScene(scene);
    rig.step();
    EXPECT_EQ(game()->state, gsAskResume);
    EXPECT_EQ(engine::logCount("GameScene: askResumeGame should be override!"), 1);
    game()->saveGameState();
    EXPECT_EQ(engine::logCount("GameScene: saveGameState should be override!"), 1);
    game()->loadGameBoard();
    EXPECT_EQ(engine::logCount("ERROR: to be implemented by subclasses"), 1);
    game()->gameLoop(static_cast<gState>(6));
    EXPECT_EQ(game()->state, 6);  // only stored
}

// Running the Race scene gives way to the help instead. Next and then Done lead on to a game scene
// at the control-type question, and the help is marked as shown.
TEST_F(GameSceneRulesTest, TheHelpComesBeforeAFirstGame) {
    profile()->isHelpShown = false;
    rig.runScene(ClassicGameScene::scene());
    rig.step(2);
    ASSERT_NE(runningScreen<Instructions>(), nullptr);
    ASSERT_TRUE(pressButton("hp_btnNext.png"));
    ASSERT_TRUE(pressButton("hp_btnDone.png"));
    rig.step();
    ASSERT_NE(game(), nullptr);
    EXPECT_EQ(game()->state, gsAskGameType);
    EXPECT_TRUE(profile()->isHelpShown);
}

// The back key is tried in each phase. That choose() and untilPlaying() still succeed afterwards
// shows that the early presses left the question and the caption undisturbed.
TEST_F(GameSceneRulesTest, PauseOnlyInPlay) {
    ASSERT_NE(start(ClassicGameScene::scene()), nullptr);
    rig.pressBack();  // the control-type question
    choose();
    rig.pressBack();  // "Ready"
    ASSERT_TRUE(pressButton("gp_btnPause.png"));
    EXPECT_EQ(game()->state, gsStart);
    EXPECT_EQ(countOf<GameMenuDialog>(game()), 0);
    ASSERT_TRUE(untilPlaying());
    rig.pressBack();
    EXPECT_EQ(game()->state, gsPaused);
    rig.pressBack();  // the menu is open: nothing more
    EXPECT_EQ(countOf<GameMenuDialog>(game()), 1);
}

TEST_F(GameSceneRulesTest, TheGameMenuSettingsReturnToPlay) {
    ASSERT_TRUE(raceAtRest());
    ASSERT_TRUE(pressButton("gp_btnPause.png"));
    ASSERT_TRUE(pressButton("gp_btnSettings.png"));
    rig.stepSeconds(0.6f);  // the menu closes, the settings open
    // Leaving the menu for the settings must not count as a return to play, or the race timer
    // would run behind the dialog. Done then goes straight back to play, not to the menu.
    EXPECT_EQ(game()->state, gsPaused);
    EXPECT_EQ(countOf<GameSettingsDialog>(game()), 1);
    EXPECT_FALSE(race()->timer->isCounting());
    ASSERT_TRUE(pressButton("gp_btnDone.png"));
    rig.stepSeconds(0.6f);
    EXPECT_EQ(game()->state, gsPlaying);
    EXPECT_TRUE(race()->timer->isCounting());
    EXPECT_TRUE(game()->isTouchEnabled());
    EXPECT_EQ(countOf<GameSettingsDialog>(game()), 0);
}

TEST_F(GameSceneRulesTest, EveryFifthUnratedGameAsksForARating) {
    DesktopHost host({rig.dataDir() + "/social", "", "", false});
    setHost(&host);
    struct Case {
        int played;
        bool rated;
        int playedAfter;
        bool asked;
    };
    // The game just finished is counted first: 4 becomes 5 and asks, 3 becomes 4 and does not.
    // Once rated, the counter itself stands still, so 4 stays 4.
    const Case cases[] = {
        {3, false, 4, false}, {4, false, 5, true}, {9, false, 10, true}, {4, true, 4, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.played);
        profile()->gamePlayed = c.played;
        profile()->isGameRated = c.rated;
        // The host's list keeps growing over the rows, so only the pages added by this game are
        // compared.
        const size_t pages = host.requestedPages().size();
        raceUntilTimeUp();
        rig.stepSeconds(2.6f);  // "Time's Up", then the summary
        ASSERT_EQ(countOf<GameOverDialog>(game()), 1);
        EXPECT_EQ(profile()->gamePlayed, c.playedAfter);
        EXPECT_EQ(host.requestedPages().size(), pages + (c.asked ? 1 : 0));
    }
    // The host lives on this test's stack, so it is taken out before it goes out of scope.
    setHost(nullptr);
}

TEST_F(GameSceneRulesTest, TheSummaryCongratulatesOnlyANewRecord) {
    // The best score before the summary opens, against the final score.
    for (long above : {-1L, 0L, 1000L}) {
        SCOPED_TRACE(above);
        raceUntilTimeUp(50);
        // The final score is already in the profile while the summary has yet to open. The best
        // score has to be set in this gap, because the summary compares against it.
        const long score = profile()->classicScore;
        ASSERT_GE(score, 50);
        // With a score of 50 the best becomes 49, 50 or 1050. Only 49 is beaten; a tie brings no
        // congratulation, and the higher best score stays.
        profile()->classicHighestScore = score + above;
        rig.stepSeconds(6.0f);
        ASSERT_EQ(countOf<GameOverDialog>(game()), 1);
        EXPECT_EQ(hasLabel(game(), "Congratulations!"), above < 0);
        EXPECT_EQ(profile()->classicHighestScore, std::max(score, score + above));
    }
}

TEST_F(GameSceneRulesTest, AShakeMovesTheScreenWithinItsStrengthAndBack) {
    ASSERT_TRUE(raceAtRest());
    const engine::Point origin = game()->frameOrigin;
    // The strength is scaled to the frame, and the horizontal scale bounds both axes.
    const float reach = 8 * game()->frameScaleX;
    game()->shakeScreenWithStrength(8);
    bool moved = false;
    for (int frame = 0; frame < 30; ++frame) {
        rig.step();
        const engine::Point at = game()->position();
        EXPECT_LE(std::abs(at.x - origin.x), reach);
        EXPECT_LE(std::abs(at.y - origin.y), reach);
        // A screen that never moved would also stay within reach, so at least one frame away from
        // the origin is required.
        moved |= at != origin;
    }
    EXPECT_TRUE(moved);
    rig.stepSeconds(0.2f);
    // Compared exactly: the shake has to end on the frame's origin, with no offset left to add up
    // over later shakes.
    EXPECT_EQ(game()->position(), origin);
}

TEST_F(GameSceneRulesTest, OnlyTouchesThatBeginOnTheBoardReachIt) {
    ASSERT_TRUE(raceAtRest());
    GameBoardFactory* board = game()->gameBoard;
    // Touches are given in world coordinates, while the board keeps touchStart in its own; hence
    // the conversion here and the plain block position in the check below.
    const engine::Point gem = board->convertToWorldSpace(GameBoardFactory::positionOfBlock({3, 7}));
    rig.touchDown({gem.x, 40}, 1);  // below the board
    // Sliding onto a gem is not enough: where the finger went down decides for the whole touch.
    rig.touchMove(gem, 1);
    EXPECT_FALSE(board->touchActive);
    rig.touchUp(gem, 1);

    rig.touchDown(gem, 1);
    EXPECT_TRUE(board->touchActive);
    EXPECT_EQ(board->touchStart, GameBoardFactory::positionOfBlock({3, 7}));
    rig.touchUp(gem, 1);
    EXPECT_FALSE(board->touchActive);

    rig.pressBack();  // a dialog takes every touch
    // The same point started a touch on the board a moment ago, so the open dialog is what makes
    // the difference.
    rig.touchDown(gem, 1);
    EXPECT_FALSE(board->touchActive);
    rig.touchUp(gem, 1);
}

}  // namespace
