/*
 * Plays the game by feeding touches into the engine's input queue. Once started, update runs from
 * the scheduler and does one thing at a time: it sends the pending steps of a gesture, presses a
 * button or the screen to reach the next game, or waits out a pause and plays a move on a resting
 * board. pressOn and playMove do not touch the game themselves; they fill `steps_`, which later
 * updates send one by one through queue. Pauses and choices come from the player's own seeded
 * generator.
 */
#include "demo/DemoPlayer.h"

#include <algorithm>

#include "board/BoardState.h"
#include "board/GameBoardFactory.h"
#include "engine/controls/ItemLookup.h"
#include "engine/controls/MenuItemImage.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "game/BoardCursor.h"
#include "game/GameScene.h"
#include "persistence/Player.h"
#include "shell/GameStateSaver.h"

namespace {

constexpr float kShortestPause = 0.6f;  // seconds a player looks at a resting board
constexpr float kLongestPause = 1.8f;
constexpr float kCellSize = 40.0f;
constexpr int kSlideFrames = 8;  // frames a slide's drag takes

const char* const kTypeButtons[] = {"gp_btnSwap.png", "gp_btnSlide.png", "gp_btnTap.png"};

GameScene* runningGame() {
    engine::Scene* scene = engine::Director::shared()->runningScene();
    // The cast yields null when no scene runs or the tagged child is not a game; callers take null
    // as "no game on screen".
    return dynamic_cast<GameScene*>(scene ? scene->getChildByTag(kGameLayerTag) : nullptr);
}

}  // namespace

DemoPlayer::DemoPlayer(uint64_t seed, egGameType type) : random_(seed), type_(type) {}

DemoPlayer::~DemoPlayer() {
    // The scheduler must not go on calling an object that is gone.
    if (started_) engine::Director::shared()->scheduler().unscheduleUpdate(this);
}

void DemoPlayer::prepareProfile() {
    Player::sharedPlayer()->isHelpShown = true;
    // Saving has to come before the purge, which drops the object holding the change.
    Player::sharedPlayer()->savePlayer();
    Player::purgeSharedPlayer();  // the game loads it from the store, as on any start
}

void DemoPlayer::start() {
    if (started_) return;
    started_ = true;
    engine::Director::shared()->scheduler().scheduleUpdate(this, 0, false);
}

void DemoPlayer::stop() {
    if (!started_) return;
    started_ = false;
    engine::Director::shared()->scheduler().unscheduleUpdate(this);
    // A gesture cut short on the board is closed with a cancelled touch, so the game is not left
    // with a finger down.
    if (fingerDown_) queue(runningGame(), {0, engine::TouchPhase::Cancelled, {}, true});
    steps_.clear();
}

void DemoPlayer::update(float dt) {
    GameScene* game = runningGame();
    // A gesture under way goes first: no new move or button press is chosen until its last step is
    // sent.
    if (nextStep_ < steps_.size()) {
        // A wait of 3 skips three updates and sends on the fourth; a wait of 0 sends at once.
        if (framesToWait_-- > 0) return;
        queue(game, steps_[nextStep_++]);
        if (nextStep_ < steps_.size()) framesToWait_ = steps_[nextStep_].framesAfter;
        return;
    }
    if (!game || game->state == gsAskGameType || game->state == gsGameOver) {
        pressOn(game);
        return;
    }
    GameBoardFactory* board = game->gameBoard;
    const bool resting = game->state == gsPlaying && board && board->currentState &&
                         board->currentState == board->states.hint;
    if (!resting) {
        // A negative pause means none is drawn. Losing rest discards what was left, so the next
        // rest starts with a fresh pause.
        pause_ = -1.0f;
        return;
    }
    if (pause_ < 0.0f) {
        // A draw of 0.5 gives 0.6 + 0.5 * 1.2 = 1.2 seconds.
        pause_ =
            kShortestPause + static_cast<float>(random_.unit()) * (kLongestPause - kShortestPause);
    }
    pause_ -= dt;
    if (pause_ <= 0.0f) {
        pause_ = -1.0f;
        playMove(*game);
    }
}

void DemoPlayer::pressOn(GameScene* game) {
    if (pause_ < 0.0f) pause_ = kShortestPause + static_cast<float>(random_.unit()) * kLongestPause;
    // This method gets no dt, so it counts the pause down by the director's frame interval.
    pause_ -= engine::Director::shared()->animationInterval();
    if (pause_ > 0.0f) return;
    pause_ = -1.0f;
    // The control type it plays; past a Race's end, the summary (a touch anywhere), then the
    // leaderboard's and the shop's Play, into the next game.
    engine::Node* screen = engine::Director::shared()->runningScene();
    const engine::Size window = engine::Director::shared()->winSize();
    engine::Point at(window.width * 0.5f, window.height * 0.5f);
    if (!game || game->state != gsGameOver) {
        // The clamp keeps the index within the three pictures whatever value `type_` holds.
        // Without a game there is no type to choose, and the null is skipped in the search below.
        const char* picture =
            game ? kTypeButtons[std::clamp(static_cast<int>(type_), 1, 3) - 1] : nullptr;
        engine::MenuItemImage* button = nullptr;
        for (const char* play : {picture, "lb_btnPlay.png", "sh_btnPlay.png"}) {
            if (!button && play && screen) button = engine::findImageItem(screen, play);
        }
        // Nothing to press yet. The pause was reset above, so the next attempt comes after a new
        // one.
        if (!button) return;
        at = engine::drawnCentre(button);
    }
    // Down and up at the same point make a press. These points are in window coordinates, hence
    // the false.
    steps_ = {{0, engine::TouchPhase::Began, at, false}, {2, engine::TouchPhase::Ended, at, false}};
    nextStep_ = 0;
    framesToWait_ = 0;
}

void DemoPlayer::playMove(GameScene& game) {
    const TypeGrid grid = TypeGrid::of(*game.gameBoard);
    // The grid is compared with the one the last move was chosen on. Refusals hold for that
    // position only, so any change in it clears the list.
    if (moved_ && grid == lastGrid_) {
        refused_.push_back(lastMove_);  // the board took nothing: that move is not tried again
    } else {
        refused_.clear();
    }
    std::vector<DemoMove> moves = game.gameType == egSlide ? DemoMoves::slides(grid)
                                  : game.gameType == egTap ? DemoMoves::taps(grid)
                                                           : DemoMoves::swaps(grid);
    std::erase_if(moves, [this](const DemoMove& m) {
        return std::find(refused_.begin(), refused_.end(), m) != refused_.end();
    });
    if (moves.empty()) return;  // the board reports that it has no move itself
    // The cap guards against a product that reaches the size. With 5 moves, a draw of 0.5 picks
    // index 2.
    const DemoMove move =
        moves[std::min(moves.size() - 1, static_cast<size_t>(random_.unit() * moves.size()))];
    lastGrid_ = grid;
    lastMove_ = move;
    moved_ = true;
    steps_ = stepsOf(move, game.gameType);
    nextStep_ = 0;
    framesToWait_ = 0;
    ++moves_;
}

std::vector<DemoPlayer::Step> DemoPlayer::stepsOf(const DemoMove& move, egGameType type) const {
    using engine::TouchPhase;
    const engine::Point from = BoardCursor::centreOf(move.col, move.row);
    if (type == egTap)
        return {{0, TouchPhase::Began, from, true}, {3, TouchPhase::Ended, from, true}};
    // Rows count downwards while y grows upwards, hence the minus: a column slide of 2 cells is
    // (0, -80).
    const engine::Point way(kCellSize * move.dcol * move.cells,
                            -kCellSize * move.drow * move.cells);
    if (type == egSwap) {
        return {{0, TouchPhase::Began, from, true},
                {3, TouchPhase::Moved, from + way * 0.5f, true},
                {3, TouchPhase::Moved, from + way, true},
                {2, TouchPhase::Ended, from + way, true}};
    }
    std::vector<Step> steps{{0, TouchPhase::Began, from, true}};
    // The drag is cut into equal parts, one an update with a one-frame wait between them: 3 cells
    // are 120 points, so 15 points a step.
    for (int i = 1; i <= kSlideFrames; ++i) {
        steps.push_back(
            {1, TouchPhase::Moved, from + way * (static_cast<float>(i) / kSlideFrames), true});
    }
    steps.push_back({3, TouchPhase::Ended, from + way, true});
    return steps;
}

void DemoPlayer::queue(GameScene* game, const Step& step) {
    if (step.onBoard && !game) return;  // the board went with its game
    // Board points are converted only when the step is sent, using the game running at that
    // moment.
    const engine::Point pixel = step.onBoard
                                    ? game->windowPixelOfBoardPoint(step.boardPoint)
                                    : engine::Director::shared()->convertToUI(step.boardPoint);
    engine::Director::shared()->inputQueue().pushTouch(step.phase, kFingerId, pixel,
                                                       engine::InputOrigin::Demo);
    // Ended and Cancelled clear the flag; stop reads it to decide whether a touch is still open.
    fingerDown_ =
        step.phase == engine::TouchPhase::Began || step.phase == engine::TouchPhase::Moved;
}
