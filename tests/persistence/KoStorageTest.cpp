/*
 * Exercises the typed getters and setters of the shared KoStorage against a real store that
 * StoreTest opens in a temporary directory before a test and closes after it. A setter takes the
 * value first, then the key and sometimes a prefix, and the matching getter reads it back. Dates
 * and wide integers pass through a 32-bit stored integer, so their tests state both the written
 * and the returned number.
 */
#include <gtest/gtest.h>

#include "persistence/KoStorage.h"
#include "persistence/StoreTest.h"

class KoStorageTest : public StoreTest {
protected:
    // Runs while the fixture is constructed, before SetUp opens the store, so it just keeps the
    // pointer and reads no value.
    KoStorage* storage = KoStorage::sharedManager();
};

TEST_F(KoStorageTest, FreshStoreAnswersDefaults) {
    EXPECT_FALSE(storage->getBoolForKey("isHintOn"));
    EXPECT_TRUE(storage->getBoolForKey("isHintOn", true));
    EXPECT_EQ(storage->getIntForKey("coins"), 0);
    EXPECT_EQ(storage->getIntForKey("fbGiftCount", 20), 20);
    EXPECT_FLOAT_EQ(storage->getFloatForKey("sfxVolume"), 0.0f);
    EXPECT_FLOAT_EQ(storage->getFloatForKey("sfxVolume", 1.0f), 1.0f);
    EXPECT_EQ(storage->getStringForKey("classicGameBoard"), "");
    EXPECT_EQ(storage->getStringForKeyWithDefaultString("classicGameBoard", "d"), "d");
    // A string as second argument selects the prefix overload, not the one taking a default.
    EXPECT_EQ(storage->getIntForKey("123", "FBS"), 0);
    EXPECT_EQ(storage->getStringForKeyWithPrefix("123", "FBS"), "");
}

TEST_F(KoStorageTest, PrefixComesFirstInTheStoredKey) {
    storage->setIntForKey(7, "100004", "FBS");
    EXPECT_EQ(storage->getIntForKey("FBS100004"), 7);
    EXPECT_EQ(storage->getIntForKey("100004", "FBS"), 7);
    EXPECT_EQ(storage->getIntForKey("100004"), 0);
    EXPECT_EQ(storage->getIntForKey("100004", "FBA"), 0);
    storage->setStringForKeyWithPrefix("v", "k", "P");
    EXPECT_EQ(storage->getStringForKey("Pk"), "v");
    EXPECT_EQ(storage->getStringForKeyWithPrefix("k", "P"), "v");
    storage->setIntForKey(3, "plain", "");
    EXPECT_EQ(storage->getIntForKey("plain"), 3);
}

// A date is stored as its distance from 1325376000, cut to 32 bits: 1766448000 - 1325376000 =
// 441072000, and reading adds the base back.
TEST_F(KoStorageTest, DatesUseTheCompact2012Form) {
    struct Case {
        long date;
        int stored;
        long readBack;
    };
    const Case cases[] = {
        {1325376000L + 86400, 86400, 1325376000L + 86400},  // one day after 2012-01-01
        {1325376000L, 0, 1325376000L},
        {1766448000L, 441072000, 1766448000L},        // 2025-12-23
        {0L, -1325376000, 0L},                        // the epoch, below 2012
        {2147483647L, 822107647, 2147483647L},        // the last 32-bit second
        {2147483648L, 822107648, -2147483648L},       // past it: the 32-bit sum's sign
        {4294967296L + 1325376000L, 0, 1325376000L},  // only the low 32 bits count
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date);
        storage->setDateForKey(c.date, "when");
        EXPECT_EQ(storage->getIntForKey("when"), c.stored);
        EXPECT_EQ(storage->getDateForKey("when"), c.readBack);
    }
    // An absent key reads as distance 0, which gives the base date.
    EXPECT_EQ(storage->getDateForKey("never"), 1325376000L);
}

TEST_F(KoStorageTest, WideIntegersKeepTheirLow32Bits) {
    const long cases[][2] = {
        {2147483648L, -2147483648L},
        {4294967297L, 1},
        {-4294967297L, -1},
        {3000000000L, -1294967296L},
    };
    // Each pair holds the value written and the one read back: 3000000000 - 4294967296 =
    // -1294967296.
    for (const auto& c : cases) {
        storage->setIntForKey(c[0], "classicScore");
        EXPECT_EQ(storage->getIntForKey("classicScore"), c[1]) << c[0];
    }
}

TEST_F(KoStorageTest, SaveMakesValuesSurviveARestart) {
    storage->setBoolForKey(true, "isGameRated");
    storage->setFloatForKey(0.25f, "musicVolume");
    storage->setStringForKey("board", "classicGameBoard");
    storage->save();
    reopen();
    EXPECT_TRUE(storage->getBoolForKey("isGameRated"));
    // The default differs from the saved 0.25, so a lost value would show.
    EXPECT_FLOAT_EQ(storage->getFloatForKey("musicVolume", 0.3f), 0.25f);
    EXPECT_EQ(storage->getStringForKey("classicGameBoard"), "board");
}
