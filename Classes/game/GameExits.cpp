#include "game/GameExits.h"

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "persistence/Player.h"
#include "shell/Instructions.h"
#include "shell/MainMenu.h"

void GameExits::pushHelp() {
    engine::Director::shared()->pushScene(Instructions::scene());
}

void GameExits::toMainMenu() {
    engine::Director::shared()->replaceScene(MainMenu::scene());
}

void GameExits::toLeaderBoard() {
    // Stand-in until the leaderboard lands: the run ends, the profile saved.
    engine::log("GameExits: no leaderboard yet, the run ends");
    Player::sharedPlayer()->savePlayer();
    engine::Director::shared()->end();
}
