// Playing with keys and a pad, as the input queue hands them to the game: the board cursor makes a
// swap, a slide and a tap; the focus ring walks from the main menu into a game and back; a pad
// (SDL's virtual joystick) steers and, unplugged in play, pauses; and losing focus with a finger
// down on a tap board pauses the game and taps nothing.
#include <gtest/gtest.h>

#include "GameSceneFixture.h"
#include "engine/controls/FocusRing.h"
#include "game/BoardCursor.h"
#include "game/GameMenuDialog.h"
#include "presentation/KoMenu.h"
#include "shell/MainMenu.h"
#include "slide/GameBoard2.h"
#include "support/VirtualPad.h"

namespace {

using Key = engine::NavigationKey;

class KeysAndPadsTest : public GameSceneFixture {
protected:
    void key(Key k) {
        rig.backend().pressKey(k);
        rig.step(2);  // the key, then the touches it made
    }
    BoardCursor* cursor() const { return rig.findChild<BoardCursor>(game()->gameBoard); }
    /// Walks the cursor to (col, row) with the arrows.
    void cursorTo(int col, int row) {
        for (int guard = 0; guard < 16 && cursor()->col() != col; ++guard)
            key(cursor()->col() < col ? Key::Right : Key::Left);
        for (int guard = 0; guard < 16 && cursor()->row() != row; ++guard)
            key(cursor()->row() < row ? Key::Down : Key::Up);
    }
    /// Walks the focus ring onto `target` with the arrows, always the way it lies.
    bool focusOn(const engine::MenuItem* target) {
        engine::FocusRing& ring = engine::FocusRing::shared();
        for (int guard = 0; guard < 24 && ring.focused() != target; ++guard)
            key(ring.keyTowards(target));
        return ring.focused() == target;
    }
    /// Focuses the button showing `picture` on the running scene and selects it.
    void selectByKeys(const char* picture) {
        rig.stepSeconds(0.3f);  // an opening dialog
        engine::MenuItemImage* button = engine::findImageItem(rig.runningScene(), picture);
        ASSERT_NE(button, nullptr) << picture;
        ASSERT_TRUE(focusOn(button)) << picture;
        key(Key::Select);
        rig.stepSeconds(KoMenu::kHandlerDelay);
        rig.step();
    }
    /// A new Zen game of the control type shown by `picture`, at rest in play; `launched`: in
    /// the launched game, which hears focus changes and pads come and go.
    bool zenAtRest(const char* picture, bool launched = false) {
        if (launched && launchToMainMenu() < 0) return false;
        if (!start(EndlessGameScene::scene())) return false;
        choose(picture);
        return untilPlaying() && untilResting();
    }
    bool scored(float seconds) {
        return untilState([this] { return game()->score > 0; }, seconds);
    }
    bool pauseMenuOpen() const {
        return game()->state == gsPaused && rig.findChild<GameMenuDialog>(game()) != nullptr;
    }
};

TEST_F(KeysAndPadsTest, KeysSwapTheGemTheCursorPicked) {
    ASSERT_TRUE(zenAtRest("gp_btnSwap.png"));
    const STRUCT_TILE_INDEX move = game()->gameBoard->getValidMove();
    ASSERT_GE(move.col, 0);
    key(Key::Right);  // the first key shows the cursor where it is
    EXPECT_TRUE(cursor()->isVisible());
    // The hinted gem swaps right or, when that is refused, down.
    cursorTo(move.col, move.row);
    key(Key::Select);
    EXPECT_TRUE(cursor()->isPicked());
    key(move.col < 7 ? Key::Right : Key::Down);
    if (!scored(1.5f)) {
        untilResting();
        cursorTo(move.col, move.row);
        key(Key::Select);
        key(Key::Down);
    }
    EXPECT_TRUE(scored(1.5f));
    EXPECT_FALSE(cursor()->isPicked());

    rig.tap({10, 470});  // the mouse: the cursor goes
    rig.step();
    EXPECT_FALSE(cursor()->isVisible());
}

TEST_F(KeysAndPadsTest, KeysHoldSlideAndLetGoOfALine) {
    ASSERT_TRUE(zenAtRest("gp_btnSlide.png"));
    auto* board = dynamic_cast<GameBoard2*>(game()->gameBoard);
    ASSERT_NE(board, nullptr);
    cursorTo(3, 4);
    key(Key::Select);
    EXPECT_TRUE(board->touchActive);
    key(Key::Right);
    key(Key::Right);
    key(Key::Up);  // across the line's way: held still
    EXPECT_EQ(board->slideDirection, 2);
    EXPECT_EQ(board->tileShifted, 2);
    EXPECT_EQ(cursor()->col(), 5);
    EXPECT_EQ(cursor()->row(), 4);
    key(Key::Select);
    EXPECT_FALSE(board->touchActive);
    EXPECT_FALSE(cursor()->isPicked());
}

TEST_F(KeysAndPadsTest, SelectTapsTheGemUnderTheCursor) {
    ASSERT_TRUE(zenAtRest("gp_btnTap.png"));
    const STRUCT_TILE_INDEX group = game()->gameBoard->getValidMove();
    ASSERT_GE(group.col, 0);
    cursorTo(group.col, group.row);
    key(Key::Select);
    EXPECT_TRUE(scored(1.5f));
}

TEST_F(KeysAndPadsTest, KeysWalkFromTheMainMenuIntoAGameAndBack) {
    ASSERT_GT(launchToMainMenu(), 0);
    selectByKeys("mm_btnZen.png");
    ASSERT_TRUE(untilState([this] { return game() && game()->state == gsAskGameType; }, 2.0f));
    selectByKeys("gp_btnTap.png");
    ASSERT_TRUE(untilPlaying());
    EXPECT_EQ(game()->gameType, egTap);

    rig.pressBack();  // Escape: the pause menu
    EXPECT_TRUE(pauseMenuOpen());
    selectByKeys("gp_btnMainMenu.png");
    EXPECT_TRUE(untilState([this] { return runningScreen<MainMenu>() != nullptr; }, 2.0f));
}

TEST_F(KeysAndPadsTest, APadSteersAndUnpluggedInPlayPausesTheGame) {
    ASSERT_TRUE(zenAtRest("gp_btnSwap.png", true));
    ASSERT_TRUE(rig.backend().controllers().openControllers());
    VirtualPad pad;
    ASSERT_TRUE(pad.plugged());
    rig.step();
    for (int button : {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
                       SDL_CONTROLLER_BUTTON_DPAD_DOWN}) {
        pad.tap(button);
        rig.step(2);
    }
    EXPECT_EQ(cursor()->col(), 2);
    EXPECT_EQ(cursor()->row(), 1);
    pad.tap(SDL_CONTROLLER_BUTTON_A);
    rig.step(2);
    EXPECT_TRUE(cursor()->isPicked());

    pad.unplug();
    rig.step(2);
    EXPECT_TRUE(pauseMenuOpen());
    EXPECT_FALSE(cursor()->isPicked()) << "play stopped: the pick is forgotten";
}

TEST_F(KeysAndPadsTest, FocusLostWithAFingerDownOnATapBoardPausesAndTapsNothing) {
    ASSERT_TRUE(zenAtRest("gp_btnTap.png", true));
    const STRUCT_TILE_INDEX group = game()->gameBoard->getValidMove();
    ASSERT_GE(group.col, 0);
    const std::string before = boardTypes();
    const engine::Point gem =
        game()->gameBoard->convertToWorldSpace(GameBoardFactory::positionOfBlock(group));
    rig.touchDown(gem);  // the finger on a group; a tap would clear it on lifting
    rig.backend().enterBackground();
    EXPECT_TRUE(pauseMenuOpen());
    rig.backend().enterForeground();
    rig.touchUp(gem);
    rig.stepSeconds(1.0f);
    EXPECT_EQ(game()->score, 0);
    EXPECT_EQ(boardTypes(), before);
    EXPECT_TRUE(pauseMenuOpen());
}

}  // namespace
