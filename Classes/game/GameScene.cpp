/*
 * Runs a game as a state machine: gameLoop stores the new state and does its entry work, and
 * caption endings, dialog buttons and calls from the board choose the next one. A start goes
 * through setup, help, the resume question, the control type and "Ready" to play; a level up
 * removes the board and returns to "Ready". The layer owns one board at a time, feeds it frames
 * and touches, and takes back scores and "no move" reports. Key presses become queued touches, so
 * they reach the board as fingers do. Modes override the hooks for resuming, loading and saving.
 */
#include "game/GameScene.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "board/GameBoardFactory.h"
#include "board/TileClass.h"
#include "common/KoMath.h"
#include "engine/actions/ActionTween.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/controls/FocusRing.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/Sprite.h"
#include "game/ChooseGameType.h"
#include "game/CoinsCounter.h"
#include "game/GameExits.h"
#include "game/GameMenuDialog.h"
#include "game/GameOverDialog.h"
#include "game/GameSettingsDialog.h"
#include "game/ProgressBar.h"
#include "game/ScoreCounter.h"
#include "host/HostBridge.h"
#include "persistence/Achievement.h"
#include "persistence/Player.h"
#include "persistence/ShopItemStatus.h"
#include "presentation/KoLabelBMFont.h"
#include "presentation/KoMenu.h"
#include "presentation/KoMusicBox.h"
#include "presentation/RemoveFromParentAndCleanUp.h"
#include "presentation/ThemeFactory.h"

namespace {

constexpr engine::Color3B kCaptionColor{255, 80, 77};
constexpr float kCaptionStartWidth = 500.0f;
// Must outlast the 2.5 s of a caption: a "Ready" overtaken by a level up then calls readyShown
// while the state is still gsLevelUp, not in the next level's gsStart, where it would open play
// early.
constexpr float kLevelUpPause = 4.5f;
constexpr int kClearSounds = 8;
constexpr int kGamesPerRatingRequest = 5;
constexpr int kBackgrounds = 7;
constexpr int kThemes = 5;

// Dialog button tags.
constexpr int kFirstButton = 101;
constexpr int kSecondButton = 102;
constexpr int kThirdButton = 103;

Player* profile() {
    return Player::sharedPlayer();
}

}  // namespace

// A null layer gives an empty scene.
engine::Scene* GameScene::sceneWithLayer(GameScene* layer) {
    engine::Scene* scene = engine::Scene::create();
    if (layer) scene->addChild(layer, kSceneZOrder, kGameLayerTag);
    return scene;
}

// The layer holds its own reference to the board besides the parent's, and gives it back here. The
// delegate is cleared first, since the board may outlive this layer for a moment and must not call
// it.
GameScene::~GameScene() {
    if (!gameBoard) return;
    gameBoard->delegate = nullptr;
    gameBoard->release();
}

bool GameScene::init() {
    if (!LayerWithAd::init()) return false;
    gameLoop(gsCreated);
    // Setup waits for a frame, because a subclass such as EndlessGameScene sets gameMode and
    // levelTarget only after this init has returned.
    schedule(&GameScene::startGameLoop, 0.0f);
    return true;
}

void GameScene::startGameLoop(float) {
    unschedule(&GameScene::startGameLoop);
    if (state == gsCreated) gameLoop(gsSetup);
}

// Entry work may call gameLoop again (showHelp, setupBoard and EndlessGameScene::askResumeGame
// do), so after the switch `state` can already be a later one. Do not add code there that relies
// on `newState`.
void GameScene::gameLoop(gState newState) {
    // Leaving play lifts a finger that the key cursor still holds down, while the board its point
    // is measured from is still there.
    if (state == gsPlaying && newState != gsPlaying && cursor_)
        queueCursorFingers(cursor_->letGo());
    state = newState;
    switch (state) {
        case gsSetup:
            setupBackground();
            setupGameParameters();
            setupMenu();
            // Set before showHelp, because gameWillResume goes on to gsAskResume only from gsHelp
            // once the help screens have closed.
            state = gsHelp;
            showHelp();
            break;
        case gsHelp:
            showHelp();
            break;
        case gsAskResume:
            askResumeGame();
            break;
        case gsAskGameType:
            askGameType();
            break;
        case gsStart:
            gameStart();
            break;
        case gsPlaying:
            gameBoardResume();
            // What came while play was held is acted on now: a level up before a "No Moves".
            if (levelUpHeld) {
                // Cleared first, as completeLevel enters gsLevelUp from inside this call. If
                // noMoveHeld is set as well, removeGameBoard clears it together with the board it
                // was about.
                levelUpHeld = false;
                completeLevel();
            } else if (noMoveHeld) {
                noMoveHeld = false;
                gameLoop(gsNoMoves);
            }
            break;
        case gsNoMoves:
            showNoMoves();
            break;
        case gsLevelUp:
            setGameTouchEnabled(false);
            showLevelUp();
            break;
        case gsPaused:
            gameBoardPause();
            popUpMenu();
            break;
        case gsGameOver:
            gameBoardPause();
            showGameOver();
            break;
        default:
            break;  // other values are only stored
    }
}

// --- Start-up --------------------------------------------------------------------------------

void GameScene::setupGameParameters() {
    levelProgress = 0;
    // The values of a new game; askResumeGame runs later and may replace them with saved ones.
    level = 1;
    score = 0;
    scoreMultiplier = 1;
    saveAfterReady = false;
}

void GameScene::setupMenu() {
    KoMenu* menu = KoMenu::node();
    menu->addMenuItemSpriteWithFile("gp_btnPause.png", {303, 462}, this,
                                    &GameScene::pauseButtonTouched);
    addChild(menu, 12);
}

void GameScene::showHelp() {
    if (profile()->isHelpShown) {
        gameLoop(gsAskResume);
    } else {
        GameExits::pushHelp();  // closing it enters this layer again: gameWillResume goes on
    }
}

void GameScene::askGameType() {
    addChild(ChooseGameType::initWithTarget(
                 this, KoDialog::selectorOf(&GameScene::chooseGameTypeClicked)),
             kDialogZOrder);
}

void GameScene::chooseGameTypeClicked(KoDialog* dialog) {
    switch (dialog->result) {
        case kFirstButton:
            gameType = egSwap;
            break;
        case kSecondButton:
            gameType = egSlide;
            break;
        case kThirdButton:
            gameType = egTap;
            break;
        default:
            // Another result keeps the present gameType and still starts the level.
            break;
    }
    gameLoop(gsStart);
}

// --- Level start -----------------------------------------------------------------------------

void GameScene::gameStart() {
    // Runs for the first level and again after each level up. The new board already gets its
    // updates while "Ready" shows; readyShown then opens play.
    showLevelNumber();
    changeTheme(level);
    // Must come before setupBoard: EndlessGameScene::loadGameBoard clears isResumedGame, which
    // showReady still needs in order to keep the restored levelProgress.
    showReady();
    setupBoard();
}

void GameScene::showReady() {
    changeTheme(level);
    if (!isResumedGame) {
        levelProgress = 0;
        showLevelProgress();
    }
    showCaption("Ready", &GameScene::readyShown);
}

void GameScene::readyShown() {
    // The level may already be over (a resumed game near its goal levels up during "Ready");
    // the save then waits for the next level's "Ready".
    if (state != gsStart) return;
    // completeLevel asks for this save. By now the new level's board is in place, so the profile
    // gets the new level and its board together.
    if (saveAfterReady) {
        saveGameState();
        saveAfterReady = false;
    }
    gameLoop(gsPlaying);
}

void GameScene::setupBoard() {
    if (gameBoard) {
        engine::log("Previous gameBoard not destoryed!!");
        removeGameBoard();
    }
    GAME_PARAMS params;
    params.level = level;
    if (gameMode == gmClassic) {
        // Shop items count in Race alone, and the special gems at the start are also withheld from
        // a resumed game.
        params.specialGemsAtStart = !isResumedGame && ShopItemStatus::isOn(1);
        params.bigBombs = ShopItemStatus::isOn(6);
        params.timeBonusGems = ShopItemStatus::isOn(7);
        params.chainBoost = ShopItemStatus::isOn(8);
    }
    gameBoard = GameBoardFactory::createGameBoardType(gameType);
    if (!gameBoard || !gameBoard->initWithGameParams(params)) {
        engine::log("GameScene: no board of control type %d, asking for the control type again",
                    static_cast<int>(gameType));
        // This board was never added to the layer, so the reference from the factory is the one to
        // give back.
        if (gameBoard) gameBoard->release();
        gameBoard = nullptr;
        gameLoop(gsAskGameType);
        return;
    }
    gameBoard->delegate = this;
    addChild(gameBoard, kBoardZOrder);
    // Made once and moved from board to board. It is placed from the cell it has, and stays hidden
    // until updateGameBoard decides.
    if (!cursor_) cursor_ = BoardCursor::create();
    gameBoard->addChild(cursor_.get(), kCursorZOrder);
    cursor_->setPosition(cursor_->cellCentre());
    cursor_->setVisible(false);
    // Loading comes before startGame, so a mode that restores a saved board does it before the
    // board starts.
    loadGameBoard();
    gameBoard->startGame();
    schedule(&GameScene::updateGameBoard, 0.0f);
}

void GameScene::updateGameBoard(float dt) {
    if (gameBoard) gameBoard->update(dt);
    // Looked at after the board's update, since that can end play through a delegate call.
    if (cursor_) cursor_->setVisible(state == gsPlaying && engine::FocusRing::shared().keysInUse());
}

void GameScene::removeGameBoard() {
    if (!gameBoard) return;
    boardTouches_.fill(nullptr);
    noMoveHeld = false;
    unschedule(&GameScene::updateGameBoard);
    GameBoardFactory* board = gameBoard;
    // Cleared before the teardown, so that anything called from within it finds no board. The
    // removal below drops the parent's reference and the release drops this layer's.
    gameBoard = nullptr;
    if (cursor_) cursor_->removeFromParent(false);  // kept for the next board
    board->removeFromParent(true);
    board->release();
}

// --- Hooks -----------------------------------------------------------------------------------

bool GameScene::isTouchForMe(engine::Point) {
    return true;
}

void GameScene::setupBackground() {
    // Clears the background and the theme; gameStart puts up those of the level.
    changeTheme(-1);

    engine::Sprite* frame = engine::Sprite::create("gp_board.png");
    frame->setPosition(160, 252);
    frame->setAnchorPoint({0.5f, 0.5f});
    frame->setScale(0.5f);
    // The order from back to front is background 0, theme 1, progress bar 2, this frame 3,
    // captions and counters 10, pause button 12.
    addChild(frame, 3);

    score = 0;
    scoreCounter = ScoreCounter::node();
    scoreCounter->delegate = this;
    scoreCounter->setScale(0.5f);
    scoreCounter->setPosition(160, 417);
    addChild(scoreCounter, 10);

    engine::Sprite* levelCaption = engine::Sprite::createWithSpriteFrameName("gp_lblLevel.png");
    levelCaption->setScale(0.5f);
    levelCaption->setAnchorPoint({0.0f, 0.5f});
    levelCaption->setPosition(0, 470);
    addChild(levelCaption, 10);

    levelLabel = engine::LabelBMFont::create("1", "arialGold.fnt");
    levelLabel->setAnchorPoint({0.0f, 0.65f});
    levelLabel->setScale(0.44f);
    levelLabel->setPosition(44, 466);
    addChild(levelLabel, 10);

    engine::Sprite* coinsCaption = engine::Sprite::createWithSpriteFrameName("gp_lblCoins.png");
    coinsCaption->setScale(0.5f);
    coinsCaption->setAnchorPoint({0.0f, 0.5f});
    coinsCaption->setPosition(1, 448);
    addChild(coinsCaption, 10);

    coinsCounter = CoinsCounter::node();
    coinsCounter->setScale(0.5f);
    coinsCounter->setPosition(-10, 448);
    addChild(coinsCounter, 10);
    coinsCounter->setCoins(profile()->coins);

    progressBar = ProgressBar::node();
    progressBar->setPosition(0, 417);
    addChild(progressBar, 2);
}

// Stops only touches and frame updates. A goal reached or a "no move" reported while the menu is
// open is therefore kept in levelUpHeld or noMoveHeld until play resumes.
void GameScene::gameBoardPause() {
    setGameTouchEnabled(false);
    unschedule(&GameScene::updateGameBoard);
}

void GameScene::gameBoardResume() {
    // setupBoard may have scheduled the updates already, so scheduling the same selector again has
    // to be harmless.
    setGameTouchEnabled(true);
    schedule(&GameScene::updateGameBoard, 0.0f);
}

void GameScene::askResumeGame() {
    engine::log("GameScene: askResumeGame should be override!");
}

void GameScene::loadGameBoard() {
    engine::log("ERROR: to be implemented by subclasses");
}

void GameScene::saveGameState() {
    engine::log("GameScene: saveGameState should be override!");
}

void GameScene::describeGameState(std::string& out) const {
    // Fits the longest case: the labels and line ends, 11 characters for each int and 20 for the
    // score make 188, and the terminator makes 189.
    char line[192];
    std::snprintf(line, sizeof line,
                  "game.mode=%d\ngame.type=%d\ngame.state=%d\ngame.score=%lld\ngame.level=%d\n"
                  "game.progress=%d/%d\ngame.multiplier=%d\n",
                  static_cast<int>(gameMode), static_cast<int>(gameType), static_cast<int>(state),
                  static_cast<long long>(score), level, levelProgress, levelTarget,
                  scoreMultiplier);
    out += line;
    out += "game.board=" + (gameBoard ? gameBoard->boardText() : std::string()) + "\n";
}

// --- Scoring ---------------------------------------------------------------------------------

void GameScene::addMoveScore(engine::Point, int, float, int gems, int bombs, int superGems) {
    // A move brings no points by itself; it is only reported, with chain and tile count as 0.
    // addGroupScore reports those two.
    Achievement::sharedManager()->scoreWithLayer(this, gameMode, gameType, 0, superGems, bombs,
                                                 gems, 0);
}

void GameScene::addGroupScore(engine::Point point, int type, int chain, float delay, int count) {
    char sound[24];
    // Chains past the last sound repeat it: chain 3 plays tileClear03.mp3, chain 12 plays
    // tileClear08.mp3, and 0 is lifted to 01.
    std::snprintf(sound, sizeof sound, "tileClear%02d.mp3", std::clamp(chain, 1, kClearSounds));
    KoMusicBox::sharedEngine()->playEffect(sound);

    // Widened before multiplying. A chain of 3 with 4 tiles at multiplier 2 gives 24, and the
    // pop-up gets 6 and 4 to show the same 24.
    const int64_t points = int64_t(chain) * count * scoreMultiplier;
    score += points;
    scoreCounter->setScore(score);
    scoreCounter->addTileWithType(type);
    showPopUpScore(point, type, chain * scoreMultiplier, count, delay);

    levelProgress += static_cast<int32_t>(points);
    showLevelProgress();
    // Points beyond the goal stay in the score but not in the progress: in Zen, 2490 + 24 = 2514
    // ends the level and the next one starts at 0.
    if (levelProgress >= levelTarget && state != gsGameOver) {
        if (state == gsPaused) {
            levelUpHeld = true;  // levels up as play resumes
        } else {
            completeLevel();
        }
    }
    Achievement::sharedManager()->scoreWithLayer(this, gameMode, gameType, chain, 0, 0, 0, count);
}

void GameScene::completeLevel() {
    // Reported first, because it must be given the level just finished, not the next one.
    Achievement::sharedManager()->levelEndWithLayer(this, gameMode, gameType, level);
    levelProgress = 0;
    level += 1;
    // Saving now would store the new level number with the finished level's board, so it waits
    // until the next board is up.
    saveAfterReady = true;
    showLevelProgress();
    gameLoop(gsLevelUp);
}

// Empty because points are counted by group, in addGroupScore.
void GameScene::addTileScore(engine::Point, int, int, float, bool) {}

// Changes the profile in memory only; the coins reach storage with a later savePlayer.
void GameScene::addCoins(int32_t n) {
    // The profile is the count: a reward paid meanwhile (the rating) is not overwritten.
    Player* player = profile();
    player->coins += n;
    coinsCounter->setCoins(player->coins);
    Achievement::sharedManager()->coinsEarnedLayer(this, player->coins, false, false);
}

void GameScene::showLevelProgress() {
    // A fraction, not a percentage: 1250 of 2500 gives 0.5. The group that ends a level can push
    // it just past 1 before completeLevel resets it. Without a goal it is 0, which avoids a
    // division by zero.
    progressBar->setPercentage(levelTarget > 0 ? float(levelProgress) / float(levelTarget) : 0.0f);
}

void GameScene::showLevelNumber() {
    char text[16];
    std::snprintf(text, sizeof text, "%d", level);
    levelLabel->setString(text);
}

// --- No moves and level up -------------------------------------------------------------------

void GameScene::noMove() {
    // The board is already updated during "Ready", so the report can come before play opens.
    // Acting on it then would put a second caption over the first.
    switch (state) {
        case gsPlaying:
            gameLoop(gsNoMoves);
            break;
        case gsStart:
        case gsPaused:
            noMoveHeld = true;  // acted on as play resumes
            break;
        default:
            break;  // the board is being emptied or the game is over
    }
}

void GameScene::showNoMoves() {
    showCaption("No Moves", &GameScene::noMovesShown);
    // The same board is ended here and started again in noMovesShown, so score, level and progress
    // carry on.
    if (gameBoard) gameBoard->endGame();
}

void GameScene::noMovesShown() {
    if (gameBoard) gameBoard->startGame();
    gameLoop(gsPlaying);
}

void GameScene::showLevelUp() {
    // No callback: the next step comes from the longer pause below, 2 s after the caption has
    // gone.
    showCaption("Level Up", nullptr);
    if (gameBoard) {
        gameBoard->endGame();
        // The wait runs on the board because shakeScreenWithStrength stops all actions of this
        // layer; run there, it could be lost and the game would stay in gsLevelUp.
        gameBoard->runAction(
            engine::Sequence::create(engine::DelayTime::create(kLevelUpPause),
                                     engine::CallFunc::create(this, &GameScene::levelUpShown)));
    }
    KoMusicBox::sharedEngine()->stopBackgroundMusic();
    KoMusicBox::sharedEngine()->playEffect("LevelCompleted.mp3");
}

void GameScene::levelUpShown() {
    // Goes before gsStart, whose setupBoard expects no board to be left.
    removeGameBoard();
    gameLoop(gsStart);
}

// --- Pause -----------------------------------------------------------------------------------

void GameScene::pauseButtonTouched(engine::MenuItem*) {
    // The back key and pauseGame come through here too, so a pause is refused during captions,
    // dialogs and the game over.
    if (state != gsPlaying) return;
    gameLoop(gsPaused);
    // Saved after pausing, when the board has been told to forget a pending touch.
    saveGameState();
}

void GameScene::keyBackClicked() {
    pauseButtonTouched(nullptr);
}

void GameScene::pauseGame() {
    pauseButtonTouched(nullptr);
}

// navigationKeyPressed uses cursor_ without checking it, so it may be called only while this
// holds.
bool GameScene::takesNavigationKeys() const {
    return state == gsPlaying && gameBoard && cursor_;
}

void GameScene::navigationKeyPressed(engine::NavigationKey key) {
    // The cursor turns the key into the finger touches that play it under the present control
    // type; these go through the input queue and come back as ordinary touches.
    queueCursorFingers(cursor_->press(key, gameType));
    cursor_->setPosition(cursor_->cellCentre());
}

// The reverse of boardPointOf: adding the board's origin gives a design point, which is then
// scaled to the window and turned into UI coordinates. A change to one conversion needs the same
// change in the other.
engine::Point GameScene::windowPixelOfBoardPoint(engine::Point boardPoint) const {
    const engine::Point origin = gameBoard ? gameBoard->boundingBox().origin : engine::Point();
    return engine::Director::shared()->convertToUI(actualPointFromScaledPoint(origin + boardPoint));
}

void GameScene::queueCursorFingers(const std::vector<BoardCursor::Finger>& fingers) {
    if (!gameBoard) return;
    for (const BoardCursor::Finger& finger : fingers) {
        engine::Director::shared()->inputQueue().pushTouch(
            finger.phase, BoardCursor::kFingerId, windowPixelOfBoardPoint(finger.boardPoint),
            engine::InputOrigin::Derived);
    }
}

void GameScene::popUpMenu() {
    addChild(
        GameMenuDialog::initWithTarget(this, KoDialog::selectorOf(&GameScene::gameMenuClicked)),
        kDialogZOrder);
}

void GameScene::gameMenuClicked(KoDialog* dialog) {
    switch (dialog->result) {
        case kFirstButton:
            // The state stays gsPaused under the settings, so the board stands still until
            // gameSettingsClicked resumes play.
            addChild(GameSettingsDialog::initWithTarget(
                         this, KoDialog::selectorOf(&GameScene::gameSettingsClicked)),
                     kDialogZOrder);
            break;
        case kSecondButton:
            // Saved as the menu opened, so the game can be resumed.
            removeGameBoard();
            GameExits::toMainMenu();
            break;
        case kThirdButton:
            gameLoop(gsPlaying);
            break;
        default:
            break;
    }
}

void GameScene::gameSettingsClicked(KoDialog* dialog) {
    if (dialog->result == kFirstButton) gameLoop(gsPlaying);
}

// --- Game over -------------------------------------------------------------------------------

void GameScene::showGameOver() {
    KoMusicBox::sharedEngine()->stopBackgroundMusic();
    KoMusicBox::sharedEngine()->playEffect("GameOver.mp3");
    showCaption("Time's Up", &GameScene::showGameOverDone);
}

void GameScene::showGameOverDone() {
    addChild(GameOverDialog::initWithTarget(
                 this, KoDialog::selectorOf(&GameScene::gameOverDialogClicked)),
             kDialogZOrder);
    Player* player = profile();
    if (!player->isGameRated) {
        // Counted until the game is rated: the request comes after games 5, 10, 15 and so on.
        player->gamePlayed += 1;
        if (player->gamePlayed % kGamesPerRatingRequest == 0) rateAppJNI();
    }
    // The summary has raised the best score: store it with the count of games.
    player->savePlayer();
}

void GameScene::gameOverDialogClicked(KoDialog*) {
    KoMusicBox::sharedEngine()->stopBackgroundMusic();
    showGameOverScene();
}

void GameScene::showGameOverScene() {
    removeGameBoard();
    GameExits::toLeaderBoard();
}

// --- Life cycle ------------------------------------------------------------------------------

void GameScene::onEnter() {
    LayerWithAd::onEnter();
    // This is how the game goes on after the help screens pop. On the first entry the state is
    // still gsCreated, so only the base class acts.
    gameWillResume();
}

void GameScene::onExit() {
    KoMusicBox::sharedEngine()->stopBackgroundMusic();
    // Also stops the board's updates. gameWillResume restarts them in gsPlaying; from other states
    // the next entry into gsPlaying does.
    unscheduleAllSelectors();
    LayerWithAd::onExit();
}

// A game waiting in its menu stays paused, because only gsPlaying restarts the board.
void GameScene::gameWillResume() {
    if (state == gsHelp) {
        gameLoop(gsAskResume);
    } else if (state == gsPlaying) {
        gameBoardResume();
    }
    LayerWithAd::gameWillResume();
}

void GameScene::gameWillPause() {
    // Leaves `state` alone, so gameWillResume can tell a running game from a paused one.
    gameBoardPause();
    LayerWithAd::gameWillPause();
}

// --- Touch -----------------------------------------------------------------------------------

void GameScene::registerWithTouchDispatcher() {
    registerTouches(0, true);
}

engine::Point GameScene::designPointOf(const engine::Touch* touch) const {
    return scaledPointFromActualPoint(touch->location());
}

// Needs a board. touchBegan checks for one, dropTouch answers false without one, and
// removeGameBoard empties boardTouches_, so touchMoved finds no touch then.
engine::Point GameScene::boardPointOf(const engine::Touch* touch) const {
    return designPointOf(touch) - gameBoard->boundingBox().origin;
}

bool GameScene::touchBegan(engine::Touch* touch) {
    if (!gameBoard || !gameBoard->boundingBox().contains(designPointOf(touch))) return false;
    auto free = std::find(boardTouches_.begin(), boardTouches_.end(), nullptr);
    // With every slot taken, a further finger is refused.
    if (free == boardTouches_.end()) return false;
    *free = touch;
    // The touch is recorded first, so a state change inside this call can clear its slot again.
    gameBoard->touchBegan(boardPointOf(touch));
    return true;
}

void GameScene::touchMoved(engine::Touch* touch) {
    if (std::find(boardTouches_.begin(), boardTouches_.end(), touch) == boardTouches_.end()) return;
    gameBoard->touchMoved(boardPointOf(touch));
}

void GameScene::touchEnded(engine::Touch* touch) {
    // Dropped first: a level up inside this end has no pending touch to forget.
    if (dropTouch(touch)) gameBoard->touchEnd(boardPointOf(touch));
}

void GameScene::touchCancelled(engine::Touch* touch) {
    // Forgotten rather than ended, so a cancelled touch is not handed to the board as a finished
    // one.
    if (dropTouch(touch)) gameBoard->forgetTouch();
}

// Answers whether the board should hear of the end: true only for a touch still on record while a
// board exists. The end of a touch forgotten earlier is thus ignored.
bool GameScene::dropTouch(const engine::Touch* touch) {
    auto found = std::find(boardTouches_.begin(), boardTouches_.end(), touch);
    if (found == boardTouches_.end()) return false;
    *found = nullptr;
    return gameBoard != nullptr;
}

void GameScene::forgetBoardTouches() {
    // Read before the fill wipes the slots. The board is told once, however many fingers were
    // down.
    const bool pending =
        std::any_of(boardTouches_.begin(), boardTouches_.end(), [](auto* t) { return t; });
    boardTouches_.fill(nullptr);
    if (pending && gameBoard) gameBoard->forgetTouch();
}

void GameScene::setGameTouchEnabled(bool enabled) {
    // A touch whose end no longer arrives would keep its slot and leave the board waiting for it.
    if (!enabled) forgetBoardTouches();
    setTouchEnabled(enabled);
}

// --- Presentation ----------------------------------------------------------------------------

void GameScene::showCaption(const char* text, CaptionCallback callback) {
    KoLabelBMFont* caption = KoLabelBMFont::labelWithString(text, "caption.fnt");
    addChild(caption, kCaptionZOrder);
    const float width = caption->contentSize().width;
    // Stretches any text to the same starting width: one 250 wide begins at scale 2, one 1000 wide
    // at 0.5.
    const float wideScale = width > 0.0f ? kCaptionStartWidth / width : 1.0f;  // 1: no font
    caption->setScaleX(wideScale);
    caption->setScaleY(0.2f);
    caption->setAnchorPoint({0.5f, 0.65f});
    caption->setPosition(165, 240);
    caption->setColor(kCaptionColor);
    caption->setOpacity(0);

    auto tween = [](const char* key, float from, float to) {
        return engine::ActionTween::create(0.3f, key, from, to);
    };
    // Lasts 2.5 s: 0.15 fade-in, 0.3 from wide and flat to size, 1.5 of slow drift, 0.3 back to
    // wide and flat, 0.15 fade-out and 0.1 of rest. kLevelUpPause depends on this sum.
    std::vector<engine::FiniteTimeAction*> steps = {
        engine::FadeIn::create(0.15f),
        engine::Spawn::create(engine::EaseBackOut::create(tween("scaleX", wideScale, 0.9f)),
                              engine::EaseBackOut::create(tween("scaleY", 0.1f, 1.0f))),
        engine::MoveBy::create(1.5f, {-10, 0}),
        engine::Spawn::create(engine::EaseBackIn::create(tween("scaleX", 0.9f, wideScale)),
                              engine::EaseBackIn::create(tween("scaleY", 1.0f, 0.1f))),
        engine::FadeOut::create(0.15f),
        engine::DelayTime::create(0.1f),
    };
    // Placed before the removal, which ends the caption's actions; a step after it would not run.
    if (callback)
        steps.push_back(engine::CallFunc::create([this, callback] { (this->*callback)(); }));
    steps.push_back(RemoveFromParentAndCleanUp::action());
    // The removal at its end ends the repeat, so it runs once.
    caption->runAction(engine::RepeatForever::create(engine::Sequence::createWithList(steps)));
}

void GameScene::showPopUpScore(engine::Point point, int type, int a, int b, float delay) {
    char text[24];
    std::snprintf(text, sizeof text, "%d", a * b);
    engine::LabelBMFont* label = engine::LabelBMFont::create(text, "arial.fnt");
    label->setColor(TileClass::colorOfType(type));
    label->setAnchorPoint({0.5f, 0.5f});
    label->setScale(KoMath::RandomFloatStartAtendAt(0.6f, 1.2f));
    label->setOpacity(255);
    label->setVisible(false);
    // `point` is measured from the board's corner, while the label is a child of this layer.
    label->setPosition(point + (gameBoard ? gameBoard->boundingBox().origin : engine::Point()));
    addChild(label, kPopUpZOrder);
    // The delay keeps the number hidden at first; it then rises 30 points in 0.6 s, shrinks and
    // fades, and removes itself.
    label->runAction(engine::Sequence::create(
        engine::DelayTime::create(delay), engine::Show::create(),
        engine::EaseExponentialOut::create(engine::MoveBy::create(0.6f, {0, 30})),
        engine::Spawn::create(engine::ScaleTo::create(0.15f, 0.3f),
                              engine::FadeTo::create(0.15f, 50)),
        RemoveFromParentAndCleanUp::action()));
}

void GameScene::shakeScreenWithStrength(int strength) {
    const int s = static_cast<int>(strength * frameScaleX);  // in window units
    // Ends a shake still under way, so that two do not move the layer at once. Any other action
    // run on this layer would be lost here too.
    stopAllActions();
    std::vector<engine::FiniteTimeAction*> moves;
    for (int i = 0; i < 5; ++i) {
        const int x = KoMath::RandomIntStartAtendAt(-s, s);
        const int y = KoMath::RandomIntStartAtendAt(-s, s);
        // Each jump is measured from frameOrigin, not from the last place, so offsets never add
        // up. Strength 4 at a frame scale of 2.5 gives up to 10 units either way; five jumps and
        // the return take 0.6 s.
        moves.push_back(engine::MoveTo::create(0.1f, frameOrigin + engine::Point(x, y)));
    }
    moves.push_back(engine::MoveTo::create(0.1f, frameOrigin));
    runAction(engine::Sequence::createWithList(moves));
}

void GameScene::changeTheme(int n) {
    if (background) {
        background->removeFromParent(true);
        background = nullptr;
    }
    if (n == -1) {
        if (theme) theme->removeFromParent(true);
        theme = nullptr;
        return;
    }
    char file[24];
    // Backgrounds cycle by 7 and themes by 5: level 1 takes background 2 and theme 2, level 7
    // background 1 and theme 3. A pair returns after 35 levels.
    std::snprintf(file, sizeof file, "gp_bg%02d.png", n % kBackgrounds + 1);
    background = engine::Sprite::create(file);
    background->setPosition(0, 0);
    background->setAnchorPoint({0.0f, 0.0f});
    addChild(background, 0);

    // The old theme goes first: its music stops before the new one starts its own.
    if (theme) theme->removeFromParent(true);
    theme = ThemeFactory::createThemeNumber(n % kThemes + 1);
    // Without a theme for the number, the level shows its background alone.
    if (theme) {
        theme->setPosition(0, 0);
        theme->setAnchorPoint({0.0f, 0.0f});
        addChild(theme, 1);
    }
}
