// The slide board in a real game scene: a drag pending when play stops (the back key, the Race
// clock running out) is slid back and makes no move, not even when its shift formed a group;
// after Continue a fresh drag plays. A cascade that lands while the game is paused brings no
// level up and no "No Moves" before Continue.
#include <gtest/gtest.h>

#include "game/GameSceneFixture.h"
#include "slide/GameBoard2.h"
#include "support/BoardTestSupport.h"

namespace {

// A quiet board whose row 7 forms 5 5 5 when it moves right by one cell.
BoardPicture oneLineBoard() {
    return {"12121212", "34343434", "12121212", "34343434",
            "12121212", "34343434", "12121212", "55343435"};
}

class SlideBoardScene : public GameSceneFixture {
protected:
    GameBoard2* slide() const { return static_cast<GameBoard2*>(game()->gameBoard); }
    // Where the gem in slot (col, row) is drawn, in design points.
    engine::Point gemCentre(int col, int row) const {
        return game()->gameBoard->convertToWorldSpace(
            GameBoardFactory::positionOfBlock({col, row}));
    }
    // A Race game resumed on the one-line board, played up to its rest.
    bool resumedAtRest() {
        saveRace(1, 0, 0, 300, egSlide, saveStringOf(oneLineBoard()));
        return start(ClassicGameScene::scene()) && untilPlaying() && untilResting();
    }
    // A finger put on row 7 and moved right by one cell: 5 5 5 wobbles under it.
    void dragRowSevenOneCell(int finger) {
        rig.touchDown(gemCentre(0, 7), finger);
        rig.touchMove(gemCentre(0, 7) + engine::Point(40, 0), finger);
        ASSERT_EQ(slide()->tileShifted, 1);
        ASSERT_GT(slide()->wrapCopies[0][7]->container->numberOfRunningActions(), 0);
    }
    // Every slot holds a gem, none is being cleared and some is still falling.
    bool fullButFalling() const {
        bool falling = false;
        for (int col = 0; col < 8; ++col)
            for (int row = 0; row < 8; ++row) {
                const Blocks& blocks = *game()->gameBoard->blocks;
                if (blocks.isNullAtXY(col, row)) return false;
                const TileClass* gem = blocks.getBlockAtXY(col, row);
                if (gem->deleting) return false;
                falling |= !gem->stable;
            }
        return falling;
    }
    // The drag was forgotten: the line is back in its slots, no copy is left, nothing wobbles.
    void expectSlidBack(const std::string& typesBefore) {
        rig.stepSeconds(0.3f);
        EXPECT_FALSE(game()->gameBoard->touchActive);
        EXPECT_EQ(boardTypes(), typesBefore);
        for (const auto& set : slide()->wrapCopies)
            for (const TileClass* copy : set) EXPECT_EQ(copy, nullptr);
        for (int col = 0; col < 8; ++col) {
            const TileClass* gem = slide()->blocks->getBlockAtXY(col, 7);
            EXPECT_EQ(gem->position(), GameBoardFactory::positionOfBlock({col, 7}));
            EXPECT_EQ(gem->container->numberOfRunningActions(), 0);
        }
        EXPECT_EQ(game()->score, 0);
    }
};

TEST_F(SlideBoardScene, TheBackKeyForgetsADragThatFormedAGroup) {
    ASSERT_TRUE(resumedAtRest());
    const std::string before = boardTypes();
    dragRowSevenOneCell(1);
    rig.pressBack();
    ASSERT_EQ(game()->state, gsPaused);
    expectSlidBack(before);

    ASSERT_TRUE(pressButton("gp_btnContinue.png"));
    rig.stepSeconds(0.5f);
    ASSERT_EQ(game()->state, gsPlaying);
    // The forgotten finger moves and lifts: nothing.
    rig.touchMove(gemCentre(0, 7) + engine::Point(40, 0), 1);
    rig.touchUp(gemCentre(0, 7) + engine::Point(40, 0), 1);
    EXPECT_EQ(boardTypes(), before);
    EXPECT_EQ(game()->score, 0);
    // A fresh drag plays.
    ASSERT_TRUE(untilResting());
    dragRowSevenOneCell(2);
    rig.touchUp(gemCentre(0, 7) + engine::Point(40, 0), 2);
    EXPECT_GT(game()->score, 0);
}

TEST_F(SlideBoardScene, TheRaceClockRunningOutForgetsADrag) {
    ASSERT_TRUE(resumedAtRest());
    const std::string before = boardTypes();
    race()->timer->setSecondsLeft(0.3f);
    dragRowSevenOneCell(1);
    ASSERT_TRUE(untilState([&] { return game()->state == gsGameOver; }, 1.0f));
    expectSlidBack(before);
    rig.touchUp(gemCentre(0, 7) + engine::Point(40, 0), 1);
    EXPECT_EQ(boardTypes(), before);
    EXPECT_EQ(game()->score, 0);
}

TEST_F(SlideBoardScene, ACascadeLandingWhilePausedWaitsForContinue) {
    // Five points short of the level's 2000: the slide's 5 5 5 brings 3, the cascade that its
    // new gems make (with this seed) reaches the goal.
    saveRace(1, 1995, 1995, 300, egSlide, saveStringOf(oneLineBoard()));
    ASSERT_TRUE(start(ClassicGameScene::scene()) && untilPlaying() && untilResting());
    dragRowSevenOneCell(1);
    rig.touchUp(gemCentre(0, 7) + engine::Point(40, 0), 1);  // 5 5 5 goes at once
    EXPECT_EQ(game()->levelProgress, 1998);
    // Paused once every new gem is on its way: the last ones land under the menu.
    ASSERT_TRUE(untilState([&] { return fullButFalling(); }, 2.0f));
    rig.pressBack();
    ASSERT_EQ(game()->state, gsPaused);
    rig.stepSeconds(3.0f);
    EXPECT_GE(game()->levelProgress, 2000);  // the cascade was scored
    EXPECT_TRUE(game()->levelUpHeld);
    EXPECT_EQ(game()->state, gsPaused);
    EXPECT_EQ(game()->level, 1);
    EXPECT_TRUE(captions().empty());
    EXPECT_EQ(sounds("LevelCompleted.mp3"), 0);

    ASSERT_TRUE(pressButton("gp_btnContinue.png"));
    rig.stepSeconds(0.5f);
    EXPECT_EQ(game()->state, gsLevelUp);
    EXPECT_EQ(game()->level, 2);
    EXPECT_EQ(sounds("LevelCompleted.mp3"), 1);
}

}  // namespace
