// The tap board in a real game scene: a press pending when play stops (the back key, the Race
// clock running out) taps nothing, wherever the finger is lifted; after Continue a fresh tap
// clears its group.
#include <gtest/gtest.h>

#include "game/GameSceneFixture.h"
#include "support/BoardTestSupport.h"

namespace {

// No two neighbours alike but the three 0s at the left of row 7.
BoardPicture oneGroupBoard() {
    BoardPicture picture(8, std::string(8, ' '));
    for (int row = 0; row < 8; ++row)
        for (int col = 0; col < 8; ++col)
            picture[row][col] = static_cast<char>('1' + (col + row) % 3);
    picture[7].replace(0, 3, "000");
    return picture;
}

class TapBoardScene : public GameSceneFixture {
protected:
    engine::Point gemCentre(int col, int row) const {
        return game()->gameBoard->convertToWorldSpace(
            GameBoardFactory::positionOfBlock({col, row}));
    }
    bool resumedAtRest() {
        saveRace(1, 0, 0, 300, egTap, saveStringOf(oneGroupBoard()));
        return start(ClassicGameScene::scene()) && untilPlaying() && untilResting();
    }
};

TEST_F(TapBoardScene, TheBackKeyForgetsAPress) {
    ASSERT_TRUE(resumedAtRest());
    const std::string before = boardTypes();
    rig.touchDown(gemCentre(1, 7), 1);
    ASSERT_TRUE(game()->gameBoard->touchActive);
    rig.pressBack();
    ASSERT_EQ(game()->state, gsPaused);
    EXPECT_FALSE(game()->gameBoard->touchActive);
    ASSERT_TRUE(pressButton("gp_btnContinue.png"));
    rig.stepSeconds(0.5f);
    ASSERT_EQ(game()->state, gsPlaying);

    rig.touchUp(gemCentre(1, 7), 1);  // the forgotten finger lifts on the group: nothing
    rig.stepSeconds(0.5f);
    EXPECT_EQ(boardTypes(), before);
    EXPECT_EQ(game()->score, 0);
    rig.tap(gemCentre(1, 7), 2);
    EXPECT_GT(game()->score, 0);
}

TEST_F(TapBoardScene, TheRaceClockRunningOutForgetsAPress) {
    ASSERT_TRUE(resumedAtRest());
    const std::string before = boardTypes();
    race()->timer->setSecondsLeft(0.3f);
    rig.touchDown(gemCentre(1, 7), 1);
    ASSERT_TRUE(untilState([&] { return game()->state == gsGameOver; }, 1.0f));
    EXPECT_FALSE(game()->gameBoard->touchActive);
    rig.touchUp(gemCentre(1, 7), 1);
    rig.stepSeconds(0.5f);
    EXPECT_EQ(boardTypes(), before);
    EXPECT_EQ(game()->score, 0);
}

}  // namespace
