/*
 * Turns the ways off the game screen into scene changes: help is pushed, so the game scene stays
 * beneath it, while the main menu and the leaderboard replace it.
 */
#include "game/GameExits.h"

#include "engine/core/Director.h"
#include "persistence/Player.h"
#include "shell/Instructions.h"
#include "shell/MainMenu.h"
#include "social/LeaderBoard.h"

void GameExits::pushHelp() {
    engine::Director::shared()->pushScene(Instructions::scene());
}

void GameExits::toMainMenu() {
    engine::Director::shared()->replaceScene(MainMenu::scene());
}

void GameExits::toLeaderBoard() {
    Player::sharedPlayer()->savePlayer();  // the coins the tile bar paid during the summary
    engine::Director::shared()->replaceScene(LeaderBoard::scene());
}
