/*
 * Checks that entering the background writes changed values of the player and the achievement
 * tracker to the store, by reading them back after it is reopened.
 */
#include <gtest/gtest.h>

#include "engine/core/Director.h"
#include "persistence/Achievement.h"
#include "persistence/KoStorage.h"
#include "persistence/Player.h"
#include "persistence/StoreTest.h"
#include "shell/GameApplication.h"

using BackgroundSave = StoreTest;

// With no game on screen, going to the background saves the profile.
TEST_F(BackgroundSave, WithoutAGameTheProfileIsSaved) {
    // Both singletons are rebuilt so that values from earlier tests cannot reach the store.
    Player::purgeSharedPlayer();
    Achievement::purgeSharedManager();
    Player::sharedPlayer()->coins = 77;
    Achievement::sharedManager()->coinsSent = 3;
    GameApplication application;
    application.applicationDidEnterBackground();
    reopen();
    EXPECT_EQ(KoStorage::sharedManager()->getIntForKey("coins"), 77);
    EXPECT_EQ(KoStorage::sharedManager()->getIntForKey("ACCoinsSent"), 3);
    engine::Director::shared()->reset();
    Player::purgeSharedPlayer();
    Achievement::purgeSharedManager();
}
