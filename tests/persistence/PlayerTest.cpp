/*
 * Checks that a Player profile survives a save and a restart, and that a guarded counter changed
 * behind its back resets it. Player and Achievement are shared objects cached in memory, so the
 * fixture purges both around a test and inside restart(), which forces the next sharedPlayer()
 * call to load from the store. Tests fill the profile, call savePlayer(), perhaps edit the store
 * through KoStorage, restart, and compare with the filled or default values. The check value is
 * gameID, which must equal genHashValue() after a load.
 */
#include <gtest/gtest.h>

#include <climits>

#include "persistence/Achievement.h"
#include "persistence/KoStorage.h"
#include "persistence/Player.h"
#include "persistence/StoreTest.h"

class PlayerTest : public StoreTest {
protected:
    // The store is opened first, then objects left over from an earlier test are dropped, so the
    // first sharedPlayer() call reads this test's empty directory.
    void SetUp() override {
        StoreTest::SetUp();
        Player::purgeSharedPlayer();
        Achievement::purgeSharedManager();
    }
    // Reverses the dependency: the cached objects go while the store is still open.
    void TearDown() override {
        Player::purgeSharedPlayer();
        Achievement::purgeSharedManager();
        StoreTest::TearDown();
    }
    // A restart: the store reopened, the profile loaded afresh.
    Player* restart() {
        // Without the purges sharedPlayer() would return the object still in memory and the tests
        // would prove nothing about the store. Callers must use the returned pointer, not one
        // obtained before the restart.
        reopen();
        Player::purgeSharedPlayer();
        Achievement::purgeSharedManager();
        return Player::sharedPlayer();
    }
    // Every value differs from its counterpart in expectDefaults(), so a field that is not saved,
    // or a reset profile, cannot pass as filled. gameID is left out because it is derived from
    // other fields.
    static void fill(Player* p) {
        p->classicGameType = 2;
        p->classicScore = 123456;
        p->classicLevel = 7;
        p->classicLevelScore = 4567;
        p->classicTimeLeft = 321;
        // The largest value a signed 32-bit integer holds, so it must come back uncut.
        p->classicHighestScore = 2147483647L;
        p->classicGameBoard = "0102030405;board";
        p->endlessGameType = 3;
        // A negative score checks that the sign survives storage.
        p->endlessScore = -5;
        p->endlessLevel = 12;
        p->endlessLevelScore = 99;
        p->endlessGameBoard = "zen board";
        p->isGameRated = true;
        p->isFacebookPosted = true;
        p->isHelpShown = true;
        p->isHintOn = false;
        p->isPowerSaving = true;
        p->fbGiftCount = 3;
        p->gamePlayed = 17;
        p->coins = 98765;
        p->musicVolume = 0.75f;
        p->sfxVolume = 0.0f;
    }
    // Mirrors fill() value by value; a field added to the profile needs a line in both, and one in
    // expectDefaults().
    static void expectFilled(const Player* p) {
        EXPECT_EQ(p->classicGameType, 2);
        EXPECT_EQ(p->classicScore, 123456);
        EXPECT_EQ(p->classicLevel, 7);
        EXPECT_EQ(p->classicLevelScore, 4567);
        EXPECT_EQ(p->classicTimeLeft, 321);
        EXPECT_EQ(p->classicHighestScore, 2147483647L);
        EXPECT_EQ(p->classicGameBoard, "0102030405;board");
        EXPECT_EQ(p->endlessGameType, 3);
        EXPECT_EQ(p->endlessScore, -5);
        EXPECT_EQ(p->endlessLevel, 12);
        EXPECT_EQ(p->endlessLevelScore, 99);
        EXPECT_EQ(p->endlessGameBoard, "zen board");
        EXPECT_TRUE(p->isGameRated);
        EXPECT_TRUE(p->isFacebookPosted);
        EXPECT_TRUE(p->isHelpShown);
        EXPECT_FALSE(p->isHintOn);
        EXPECT_TRUE(p->isPowerSaving);
        EXPECT_EQ(p->fbGiftCount, 3);
        EXPECT_EQ(p->gamePlayed, 17);
        EXPECT_EQ(p->coins, 98765);
        EXPECT_FLOAT_EQ(p->musicVolume, 0.75f);
        EXPECT_FLOAT_EQ(p->sfxVolume, 0.0f);
    }
    // Describes both a fresh store and a profile reset after a failed check. Several defaults are
    // not zero, such as game type 1, hints on and 20 gifts, so a merely zeroed object fails here.
    static void expectDefaults(const Player* p) {
        EXPECT_EQ(p->classicGameType, 1);
        EXPECT_EQ(p->classicScore, 0);
        EXPECT_EQ(p->classicLevel, 0);
        EXPECT_EQ(p->classicLevelScore, 0);
        EXPECT_EQ(p->classicTimeLeft, 0);
        EXPECT_EQ(p->classicHighestScore, 0);
        EXPECT_EQ(p->classicGameBoard, "");
        EXPECT_EQ(p->endlessGameType, 1);
        EXPECT_EQ(p->endlessScore, 0);
        EXPECT_EQ(p->endlessLevel, 0);
        EXPECT_EQ(p->endlessLevelScore, 0);
        EXPECT_EQ(p->endlessGameBoard, "");
        EXPECT_FALSE(p->isGameRated);
        EXPECT_FALSE(p->isFacebookPosted);
        EXPECT_FALSE(p->isHelpShown);
        EXPECT_TRUE(p->isHintOn);
        EXPECT_FALSE(p->isPowerSaving);
        EXPECT_EQ(p->fbGiftCount, 20);
        EXPECT_EQ(p->gamePlayed, 0);
        EXPECT_EQ(p->coins, 0);
        EXPECT_FLOAT_EQ(p->musicVolume, 0.3f);
        EXPECT_FLOAT_EQ(p->sfxVolume, 1.0f);
    }
};

TEST_F(PlayerTest, FreshStoreGivesTheDefaults) {
    Player* player = Player::sharedPlayer();
    expectDefaults(player);
    EXPECT_EQ(player->gameID, 0);
    Player zero;  // every field zero, as before init()
    // A fresh store yields gameID 0, so a hash of 0 for zeroed fields would let a missing check
    // value match them.
    EXPECT_NE(zero.genHashValue(), 0);
}

TEST_F(PlayerTest, SaveAndLoadKeepEveryField) {
    fill(Player::sharedPlayer());
    Player::sharedPlayer()->savePlayer();
    Player* loaded = restart();
    expectFilled(loaded);
    EXPECT_EQ(loaded->gameID, loaded->genHashValue());
}

TEST_F(PlayerTest, HandEditedScoresResetTheWholeProfile) {
    // The keys whose values enter the check; changing one of them alone must be enough to reset
    // everything.
    const char* guarded[] = {"coins",
                             "classicScore",
                             "classicLevel",
                             "classicLevelScore",
                             "classicTimeLeft",
                             "classicHighestScore",
                             "endlessScore",
                             "endlessLevel",
                             "endlessLevelScore"};
    for (const char* key : guarded) {
        SCOPED_TRACE(key);
        // Filled anew in each round, because the previous round ended by saving the defaults.
        fill(Player::sharedPlayer());
        Player::sharedPlayer()->savePlayer();
        KoStorage* storage = KoStorage::sharedManager();
        // Taking off 1000 alters the guarded value but keeps the last three digits of coins: 97765
        // and 98765 both leave 765. The coins check below therefore holds whichever key was
        // edited.
        storage->setIntForKey(storage->getIntForKey(key) - 1000, key);
        storage->save();
        Player* loaded = restart();
        expectDefaults(loaded);
        // The store keeps the edited values until the next save.
        EXPECT_EQ(KoStorage::sharedManager()->getIntForKey("coins") % 1000, 98765 % 1000);
        // The loaded object already says false here, which shows that the reset happens in memory
        // and leaves the store alone.
        EXPECT_TRUE(KoStorage::sharedManager()->getBoolForKey("isGameRated"));
        loaded->savePlayer();
        EXPECT_EQ(KoStorage::sharedManager()->getIntForKey("coins"), 0);
    }
}

TEST_F(PlayerTest, HandEditedSettingsAndBoardsKeepTheProfile) {
    fill(Player::sharedPlayer());
    Player::sharedPlayer()->savePlayer();
    KoStorage* storage = KoStorage::sharedManager();
    // None of these keys takes part in the check value, and each new value differs from the one
    // fill() saved, so the edits must be loaded as they stand.
    storage->setBoolForKey(true, "isHintOn");
    storage->setFloatForKey(0.1f, "musicVolume");
    storage->setStringForKey("edited", "classicGameBoard");
    storage->setIntForKey(3, "classicGameType");
    storage->setIntForKey(99, "gamePlayed");
    storage->save();
    Player* loaded = restart();
    EXPECT_TRUE(loaded->isHintOn);
    EXPECT_FLOAT_EQ(loaded->musicVolume, 0.1f);
    EXPECT_EQ(loaded->classicGameBoard, "edited");
    EXPECT_EQ(loaded->classicGameType, 3);
    EXPECT_EQ(loaded->gamePlayed, 99);
    // Untouched counters prove that no reset took place; a reset would give 0 coins.
    EXPECT_EQ(loaded->coins, 98765);
    EXPECT_EQ(loaded->classicScore, 123456);
}

// Scores past 2^31 are stored as their low 32 bits; the check value is taken from the stored
// form, so the next start keeps the profile (with the cut score) instead of wiping it.
TEST_F(PlayerTest, ScoresPastThirtyTwoBitsDoNotWipeTheProfile) {
    Player* player = Player::sharedPlayer();
    fill(player);
    // 2147483653 has its 32-bit sign bit set, so it is read back as 2147483653 - 4294967296 =
    // -2147483643.
    player->classicHighestScore = 2147483648L + 5;
    // Three whole multiples of 2^32 vanish in the cut and leave 7.
    player->endlessScore = 4294967296L * 3 + 7;
    player->savePlayer();
    Player* loaded = restart();
    EXPECT_EQ(loaded->coins, 98765);
    EXPECT_EQ(loaded->classicHighestScore, -2147483648L + 5);
    EXPECT_EQ(loaded->endlessScore, 7);
    EXPECT_EQ(loaded->classicLevel, 7);
}

TEST_F(PlayerTest, SaveWritesTheAchievementsToo) {
    Achievement::sharedManager()->itemStatus[5] = true;
    Achievement::sharedManager()->racesPlayed = 4;
    Player::sharedPlayer()->savePlayer();
    // The restart also purges Achievement, so the count checked below comes from the store, not
    // from the object set above.
    restart();
    // The item index is padded to two digits in the key: index 5 becomes 05.
    EXPECT_TRUE(KoStorage::sharedManager()->getBoolForKey("ACItem05Status"));
    EXPECT_EQ(Achievement::sharedManager()->racesPlayed, 4);
}

// hashNumber() is static and needs no store, hence no fixture. Every value is paired with every
// previous result, including the limits of long, where plain signed arithmetic could overflow.
// Results from 0 to 2147483647 pass through a 32-bit stored integer unchanged.
TEST(PlayerHash, StepsStayWithinThirtyOneBits) {
    const long values[] = {0, 1, -1, LONG_MIN, LONG_MAX, 7493117, INT_MIN, INT_MAX};
    for (long value : values) {
        for (long previous : values) {
            long step = Player::hashNumber(value, previous);
            EXPECT_GE(step, 0);
            EXPECT_LT(step, 2147483648L);
        }
    }
    // The result depends on the value and on the previous step, so steps can be chained.
    EXPECT_NE(Player::hashNumber(1, 0), Player::hashNumber(2, 0));
    EXPECT_NE(Player::hashNumber(1, 0), Player::hashNumber(1, 1));
}
