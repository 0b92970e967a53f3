// GameScene: the screen a game is played on, the shared part of Race and Zen. It hosts one board
// at a time, runs the game as a small state machine (gameLoop), routes touches to the board,
// turns the board's reports into points, progress, sounds and pop-ups, and shows the captions,
// the dialogs and the level's theme. The modes (ClassicGameScene, EndlessGameScene) fill in the
// hooks; a bare GameScene has no scene() and is never shown.
#pragma once

#include <array>
#include <cstdint>

#include "board/GameBoardFactoryDelegate.h"
#include "board/GameParams.h"
#include "game/BoardCursor.h"
#include "game/ScoreCounterDelegate.h"
#include "shell/GameStateSaver.h"
#include "shell/LayerWithAd.h"

class CoinsCounter;
class GameBoardFactory;
class KoDialog;
class ProgressBar;
class ScoreCounter;

namespace engine {
class LabelBMFont;
class MenuItem;
class Scene;
class Sprite;
}  // namespace engine

/// The game's loop states; gameLoop stores the new one first, then acts on it.
enum gState : int32_t {
    gsCreated = 0,
    gsSetup = 1,
    gsHelp = 2,
    gsAskResume = 3,
    gsAskGameType = 4,
    gsStart = 5,
    gsPlaying = 7,
    gsNoMoves = 8,
    gsLevelUp = 9,
    gsPaused = 10,
    gsGameOver = 11,
};

/// The mode a game scene plays.
enum gmGameMode : int32_t {
    gmClassic = 1,  // Race: timed, with shop items
    gmEndless = 2,  // Zen: untimed
};

class GameScene : public LayerWithAd,
                  public GameBoardFactoryDelegate,
                  public ScoreCounterDelegate,
                  public GameStateSaver {
public:
    /// A new scene holding `layer` under kGameLayerTag at z-order 100 (the modes' scene()).
    static engine::Scene* sceneWithLayer(GameScene* layer);

    /// The framed layer, state 0, and the loop's start on the next frame.
    bool init() override;
    /// Lets go of a board still held (the scene went without removing it: the game quit).
    ~GameScene() override;

    /// Enters `newState` (stored first) and does what that state begins with.
    void gameLoop(gState newState);

    // --- Hooks the modes fill in -------------------------------------------------------------
    /// Answers true; nothing asks.
    virtual bool isTouchForMe(engine::Point point);
    /// The heads-up display: background, board frame, score, level, coins, progress bar.
    virtual void setupBackground();
    /// Touch off (a pending touch is forgotten) and the board's per-frame update stopped.
    virtual void gameBoardPause();
    /// Touch on and the board updated every frame.
    virtual void gameBoardResume();
    /// Restores a saved game (then state 5) or prepares a new one (then state 4).
    virtual void askResumeGame();
    /// Loads the saved board into a new board when resuming.
    virtual void loadGameBoard();
    /// Saves the game in progress and the profile.
    void saveGameState() override;
    /// Focus lost or a game controller unplugged: the pause button's callback (in play only).
    void pauseGame() override;
    /// Mode, control type, state, score, level and its progress, and the board's text.
    void describeGameState(std::string& out) const override;
    /// "Time's Up", then the summary.
    virtual void showGameOver();
    /// "Level Up": the board empties, and 4.5 s later the next level starts.
    virtual void showLevelUp();

    // --- The board's reports -----------------------------------------------------------------
    /// Achievement report of a whole delete pass (no points).
    void addMoveScore(engine::Point point, int chain, float delay, int gems, int bombs,
                      int superGems) override;
    /// chain x count x multiplier points: score, pop-up, sound, tile bar, progress, level goal.
    void addGroupScore(engine::Point point, int type, int chain, float delay, int count) override;
    /// Nothing here; Race adds time for a time-bonus gem.
    void addTileScore(engine::Point point, int type, int chain, float delay,
                      bool timeBonus) override;
    /// "No Moves" in play; held until play resumes in states 5 and 10; dropped elsewhere.
    void noMove() override;
    /// Shakes the screen for 0.6 s, `strength` design units scaled to window units.
    void shakeScreenWithStrength(int strength) override;
    /// The tile bar paid `n` coins: they go to the profile, which the coin display shows.
    void addCoins(int32_t n) override;

    // --- Buttons, keys and dialogs -----------------------------------------------------------
    /// The pause button (and the back key, with no item): the game menu, only in play.
    void pauseButtonTouched(engine::MenuItem* item);
    void keyBackClicked() override;
    /// The window pixel (for the input queue) where the board point `boardPoint` is drawn.
    engine::Point windowPixelOfBoardPoint(engine::Point boardPoint) const;
    /// In play the keys and pads steer the board cursor, whose touches the board takes.
    bool takesNavigationKeys() const override;
    void navigationKeyPressed(engine::NavigationKey key) override;
    void chooseGameTypeClicked(KoDialog* dialog);
    void gameMenuClicked(KoDialog* dialog);
    void gameSettingsClicked(KoDialog* dialog);
    void gameOverDialogClicked(KoDialog* dialog);

    // --- Life cycle --------------------------------------------------------------------------
    /// Back from the help screens (state 2): on to state 3; in play: the board resumes.
    void gameWillResume() override;
    void gameWillPause() override;
    void onEnter() override;
    /// Stops the music and every schedule of the layer.
    void onExit() override;

    // --- Touch -------------------------------------------------------------------------------
    /// Claims a touch that begins on the board and passes it on in board points.
    bool touchBegan(engine::Touch* touch) override;
    void touchMoved(engine::Touch* touch) override;
    /// Drops the touch's record, then ends it on the board.
    void touchEnded(engine::Touch* touch) override;
    /// A cancelled touch is forgotten, never ended: it makes no move.
    void touchCancelled(engine::Touch* touch) override;
    void registerWithTouchDispatcher() override;

    // --- Pieces of the loop ------------------------------------------------------------------
    void startGameLoop(float dt);
    void setupGameParameters();
    void setupMenu();
    void showHelp();
    void askGameType();
    void gameStart();
    void showReady();
    void readyShown();
    void setupBoard();
    void updateGameBoard(float dt);
    void showNoMoves();
    void noMovesShown();
    void levelUpShown();
    void popUpMenu();
    void showGameOverDone();
    void showGameOverScene();

    // --- Presentation ------------------------------------------------------------------------
    using CaptionCallback = void (GameScene::*)();
    /// A caption that stretches in, holds and shrinks away; `callback` (if any) runs 2.5 s in.
    void showCaption(const char* text, CaptionCallback callback);
    /// The number a x b rising from a board point after `delay` seconds, in the gem's colour.
    void showPopUpScore(engine::Point point, int type, int a, int b, float delay);
    /// The background picture and theme of level `n`; -1 removes the theme (set-up).
    void changeTheme(int n);
    /// The progress bar shows levelProgress of levelTarget.
    void showLevelProgress();
    /// The level label shows `level`.
    void showLevelNumber();

    // --- Fields ------------------------------------------------------------------------------
    gmGameMode gameMode = static_cast<gmGameMode>(0);  // 0 in a bare GameScene
    egGameType gameType = static_cast<egGameType>(0);  // 0 until a type is chosen or restored
    gState state = gsCreated;
    GameBoardFactory* gameBoard = nullptr;  // owned (one reference); null between levels
    engine::LabelBMFont* levelLabel = nullptr;
    ScoreCounter* scoreCounter = nullptr;
    CoinsCounter* coinsCounter = nullptr;
    ProgressBar* progressBar = nullptr;
    engine::Sprite* background = nullptr;
    engine::Node* theme = nullptr;
    int64_t score = 0;
    bool isResumedGame = false;
    bool saveAfterReady = false;
    int32_t level = 1;
    int32_t levelProgress = 0;
    int32_t levelTarget = 0;
    int32_t scoreMultiplier = 1;

    // Reports that came while play was held, acted on as play resumes (state 7).
    bool noMoveHeld = false;   // from this board; dropped with it
    bool levelUpHeld = false;  // the goal was reached while paused

    static constexpr int kSceneZOrder = 100;
    static constexpr int kBoardZOrder = 4;
    static constexpr int kCursorZOrder = 1000;  // on the board, above its gems and effects
    static constexpr int kDialogZOrder = 99;
    static constexpr int kCaptionZOrder = 90;
    static constexpr int kPopUpZOrder = 14;

protected:
    /// Touch input on or off; going off forgets a touch pending on the board.
    void setGameTouchEnabled(bool enabled);
    /// Removes the board from the screen and gives it up; its touches and reports go with it.
    void removeGameBoard();
    /// The goal is reached: report it, raise the level, and level up.
    void completeLevel();

private:
    /// The design point of a touch, and that point in board points.
    engine::Point designPointOf(const engine::Touch* touch) const;
    engine::Point boardPointOf(const engine::Touch* touch) const;
    /// Drops the record of `touch`; true when it was pending on the board.
    bool dropTouch(const engine::Touch* touch);
    /// Forgets every touch pending on the board.
    void forgetBoardTouches();

    /// Puts the cursor's finger steps into the input queue, as touches on the board.
    void queueCursorFingers(const std::vector<BoardCursor::Finger>& fingers);

    std::array<const engine::Touch*, 10> boardTouches_{};  // touches claimed for the board
    engine::RefPtr<BoardCursor> cursor_;  // on the board in play, for keys and pads
};
