#include "game/ClassicGameScene.h"

#include <cstdio>

#include "board/GameBoardFactory.h"
#include "common/KoString.h"
#include "engine/core/Log.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/Sprite.h"
#include "game/CountDownTimer.h"
#include "game/ScoreCounter.h"
#include "persistence/Achievement.h"
#include "persistence/Player.h"
#include "persistence/ShopItemStatus.h"

namespace {

// The seconds each level-up shop item adds to the clock.
struct BonusItem {
    int item;
    float seconds;
};
constexpr BonusItem kLevelUpBonus[] = {{3, 5.0f}, {4, 10.0f}, {5, 15.0f}};
constexpr float kTimeBonusGemSeconds = 5.0f;

}  // namespace

engine::Scene* ClassicGameScene::scene() {
    return sceneWithLayer(engine::create<ClassicGameScene>());
}

bool ClassicGameScene::init() {
    if (!GameScene::init()) return false;
    gameMode = gmClassic;
    return true;
}

void ClassicGameScene::setupBackground() {
    GameScene::setupBackground();

    timer = CountDownTimer::node();
    timer->setPosition(160, 61);
    timer->setScale(0.5f);
    timer->delegate = this;
    addChild(timer, 5);

    engine::Sprite* caption = engine::Sprite::createWithSpriteFrameName("gp_lblHighScore.png");
    caption->setScale(0.5f);
    caption->setAnchorPoint({0.0f, 0.5f});
    caption->setPosition(94, 470);
    addChild(caption, 10);

    engine::LabelBMFont* best = engine::LabelBMFont::create(
        KoString::localizedNumber(Player::sharedPlayer()->classicHighestScore), "arialGold.fnt");
    best->setAnchorPoint({0.0f, 0.65f});
    best->setScale(0.44f);
    best->setPosition(182, 466);
    addChild(best, 10);
}

void ClassicGameScene::gameBoardPause() {
    timer->pauseTimer();
    GameScene::gameBoardPause();
}

void ClassicGameScene::gameBoardResume() {
    timer->startTimer();
    GameScene::gameBoardResume();
}

void ClassicGameScene::askResumeGame() {
    Player* player = Player::sharedPlayer();
    if (player->classicLevel != 0) {
        isResumedGame = true;
        score = player->classicScore;
        levelProgress = static_cast<int32_t>(player->classicLevelScore);
        level = player->classicLevel;
        levelTarget = targetOfLevel(level);
        timer->setSecondsLeft(static_cast<float>(player->classicTimeLeft));
        gameType = static_cast<egGameType>(player->classicGameType);
        scoreCounter->setScore(score);
        showLevelProgress();
        showLevelNumber();
        if (!GameBoardFactory::canCreateGameBoardType(gameType)) {
            // Saved before a type was chosen, or a type this build cannot play: the game goes on
            // at its level, score, progress and time on a new board of a type chosen now.
            engine::log("ClassicGameScene: saved control type %d cannot be played, asking again",
                        static_cast<int>(gameType));
            player->classicGameBoard.clear();
            gameLoop(gsAskGameType);
            return;
        }
        gameLoop(gsStart);
        return;
    }
    isResumedGame = false;
    player->classicScore = score;
    player->classicLevel = level;
    player->classicLevelScore = levelProgress;
    player->classicTimeLeft = static_cast<int>(timer->getSecondsLeft());
    player->classicGameBoard.clear();
    levelTarget = targetOfLevel(level);
    scoreCounter->setScore(score);
    showLevelProgress();
    setupShopItemEffect();
    gameLoop(gsAskGameType);
}

void ClassicGameScene::loadGameBoard() {
    Player* player = Player::sharedPlayer();
    if (isResumedGame && !player->classicGameBoard.empty()) {
        gameBoard->loadBoardFromString(player->classicGameBoard);
        player->classicGameBoard.clear();
    }
    // Only the first board of a resumed game continues it; later boards are new.
    isResumedGame = false;
}

void ClassicGameScene::saveGameState() {
    Player* player = Player::sharedPlayer();
    player->classicLevelScore = levelProgress;
    player->classicScore = score;
    player->classicLevel = level;
    player->classicGameType = gameType;
    player->classicTimeLeft = static_cast<int>(timer->getSecondsLeft());
    // No board while the control type is being chosen: the game resumes on a new one.
    player->classicGameBoard = gameBoard ? gameBoard->serializeToString() : std::string();
    player->savePlayer();
}

void ClassicGameScene::describeGameState(std::string& out) const {
    GameScene::describeGameState(out);
    char line[48];
    std::snprintf(line, sizeof line, "game.secondsLeft=%a\n",
                  timer ? timer->getSecondsLeft() : 0.0f);
    out += line;
}

void ClassicGameScene::showLevelUp() {
    GameScene::showLevelUp();
    levelTarget = targetOfLevel(level);
    float bonus = 0.0f;
    for (const BonusItem& item : kLevelUpBonus) {
        if (ShopItemStatus::isOn(item.item)) bonus += item.seconds;
    }
    timer->addTime(bonus);  // the bar flashes even for no bonus
    timer->pauseTimer();    // until the next level's "Ready" ends
}

void ClassicGameScene::addTileScore(engine::Point point, int type, int chain, float delay,
                                    bool timeBonus) {
    if (timeBonus) timer->addTime(kTimeBonusGemSeconds);
    GameScene::addTileScore(point, type, chain, delay, timeBonus);
}

void ClassicGameScene::timeUp() {
    // Elsewhere ignored: the clock keeps reporting at 0 s, so the game ends as play resumes.
    if (state == gsPlaying) gameLoop(gsGameOver);
}

void ClassicGameScene::showGameOver() {
    GameScene::showGameOver();
    const int itemsHeld = ShopItemStatus::countOn();
    level = 0;
    Player* player = Player::sharedPlayer();
    player->classicScore = score;
    player->classicLevel = 0;
    player->classicGameBoard.clear();
    Achievement::sharedManager()->gameEndWithLayer(this, gmClassic, itemsHeld);
    resetNonPermenantShopItem();
    // Stored now: a run that ends before the next save must not resume the finished game.
    player->savePlayer();
    engine::log("ClassicGameScene: game over with %lld points", static_cast<long long>(score));
}

void ClassicGameScene::setupShopItemEffect() {
    if (ShopItemStatus::isOn(2) || ShopItemStatus::isOn(9)) scoreMultiplier <<= 1;
}

void ClassicGameScene::resetNonPermenantShopItem() {
    for (int item = 1; item <= ShopItemStatus::kLastOneGameItem; ++item) {
        ShopItemStatus::set(item, false);
    }
}
