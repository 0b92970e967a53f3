/*
 * Plays the running game scene through touches and, separately, tallies what its board and score
 * counter report. ScenePlayer looks the scene and board up again at each step, so it holds no
 * pointer to a board that a level change replaces. ReportTally takes the scene's place as delegate
 * and forwards each report to it, so play goes on as before.
 */
#include "support/ScenePlayer.h"

#include "board/GameBoardFactory.h"
#include "engine/core/Scene.h"
#include "game/GameScene.h"
#include "game/ScoreCounter.h"
#include "shell/GameStateSaver.h"

GameScene* ScenePlayer::scene() const {
    engine::Scene* running = rig_.runningScene();
    return running ? dynamic_cast<GameScene*>(running->getChildByTag(kGameLayerTag)) : nullptr;
}

int ScenePlayer::step() {
    GameScene* game = scene();
    GameBoardFactory* board = game ? game->gameBoard : nullptr;
    // The tests run left to right, so the null checks guard the later ones. When the board is not
    // resting the hint stays at column -1, and the next test returns before it uses `board`.
    const bool resting = board && game->state == gsPlaying && game->isTouchEnabled() &&
                         board->currentState == board->states.hint;
    const STRUCT_TILE_INDEX hint = resting ? board->getValidMove() : STRUCT_TILE_INDEX{-1, -1};
    // The hint state lasts through a swap: the hinted gem moves until it is over.
    if (hint.col < 0 || !board->blocks->getBlock(hint)->stable) {
        rig_.step();
        return 1;
    }
    // The same gem named again right after its right swap: that one was refused, go down.
    const bool right = !(hint.col == lastCol_ && hint.row == lastRow_ && lastWasRight_);
    // Both points are in the board's own space and are converted for the rig. From (100,200) the
    // right swap drags to (120,200) and the down swap to (100,180).
    const engine::Point from = GameBoardFactory::positionOfBlock(hint);
    const engine::Point to = from + (right ? engine::Point(20, 0) : engine::Point(0, -20));
    rig_.touchDown(board->convertToWorldSpace(from));
    rig_.touchMove(board->convertToWorldSpace(to));
    rig_.touchUp(board->convertToWorldSpace(to));
    lastCol_ = hint.col;
    lastRow_ = hint.row;
    lastWasRight_ = right;
    ++movesPlayed;
    return 3;
}

void ScenePlayer::playSeconds(float seconds) {
    const float frame = rig_.backend().frameSeconds();
    // The half frame absorbs float rounding in the sum: with frames of 0.25 s and 1 second asked,
    // play stops once `played` is about 1.0. A move begun on the last frame still takes its three,
    // overrunning by two.
    for (float played = 0.0f; played + frame * 0.5f < seconds;) played += step() * frame;
}

// Takes over only where the scene itself is still the delegate, so repeated calls change nothing
// and another delegate is left in place.
void ReportTally::attach() {
    if (scene_->gameBoard && scene_->gameBoard->delegate == scene_) {
        scene_->gameBoard->delegate = this;
    }
    if (scene_->scoreCounter && scene_->scoreCounter->delegate == scene_) {
        scene_->scoreCounter->delegate = this;
    }
}

void ReportTally::addMoveScore(engine::Point point, int chain, float delay, int gems, int bombs,
                               int superGems) {
    scene_->addMoveScore(point, chain, delay, gems, bombs, superGems);
}

void ReportTally::addGroupScore(engine::Point point, int type, int chain, float delay, int count) {
    // Widened before multiplying, so the product is 64-bit; chain 3 with 4 gems adds 12.
    points += int64_t(chain) * count;
    ++groups;
    scene_->addGroupScore(point, type, chain, delay, count);
}

void ReportTally::addTileScore(engine::Point point, int type, int chain, float delay,
                               bool timeBonus) {
    scene_->addTileScore(point, type, chain, delay, timeBonus);
}

void ReportTally::noMove() {
    scene_->noMove();
}

void ReportTally::shakeScreenWithStrength(int strength) {
    scene_->shakeScreenWithStrength(strength);
}

void ReportTally::addCoins(int32_t n) {
    coins += n;
    scene_->addCoins(n);
}
