#include "game/EndlessGameScene.h"

#include "board/GameBoardFactory.h"
#include "game/ScoreCounter.h"
#include "persistence/Player.h"

engine::Scene* EndlessGameScene::scene() {
    return sceneWithLayer(engine::create<EndlessGameScene>());
}

bool EndlessGameScene::init() {
    if (!GameScene::init()) return false;
    gameMode = gmEndless;
    levelTarget = kLevelTarget;
    return true;
}

void EndlessGameScene::askResumeGame() {
    Player* player = Player::sharedPlayer();
    isResumedGame = false;
    if (player->endlessScore != 0) {
        levelProgress = static_cast<int32_t>(player->endlessLevelScore);
        isResumedGame = true;
        score = player->endlessScore;
        level = player->endlessLevel;
    } else {
        player->endlessLevelScore = levelProgress;
        player->endlessScore = score;
        player->endlessLevel = level;
    }
    scoreCounter->setScore(score);
    showLevelProgress();
    showLevelNumber();
    gameLoop(gsAskGameType);  // a resumed Zen game, too, is played on a type chosen now
}

void EndlessGameScene::loadGameBoard() {
    // The saved progress was kept by "Ready"; the board is always new.
    isResumedGame = false;
}

void EndlessGameScene::saveGameState() {
    Player* player = Player::sharedPlayer();
    player->endlessScore = score;
    player->endlessLevel = level;
    player->endlessLevelScore = levelProgress;
    player->endlessGameType = gameType;
    // No board while the control type is being chosen.
    player->endlessGameBoard = gameBoard ? gameBoard->serializeToString() : std::string();
    player->savePlayer();
}
