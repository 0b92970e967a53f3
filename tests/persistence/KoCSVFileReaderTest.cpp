/*
 * Tests the path from CSV text to game tables: the reader splits text into rows of strings and
 * converts number fields, and the configuration loader answers lookups by row and reports unusable
 * tables in the log. The first tests call the reader directly. The fixture tests write small files
 * to a temporary directory and must do so before asking for the loader, which reads them when it
 * is created. The last test checks the tables that ship with the game.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/files/FileUtils.h"
#include "persistence/ConfigurationsLoader.h"
#include "persistence/KoCSVFileReader.h"
#include "support/TempDir.h"

TEST(KoCSVFileReader, SplitsLinesAndFields) {
    struct Case {
        const char* what;
        std::string text;
        CsvTable rows;
    };
    // A separator closes the piece before it, even an empty one, while an empty piece after the
    // last separator is dropped. So "a;b;" has two fields, "a;b;;" has three, and ";" alone is a
    // row with one empty field. An empty line gives no row, which keeps row numbers independent of
    // blank lines.
    const Case cases[] = {
        {"two lines",
         "No;Icon;Cost;Name\n1;a.png;500;Clock\n",
         {{"No", "Icon", "Cost", "Name"}, {"1", "a.png", "500", "Clock"}}},
        {"blank lines give no row", "a\n\n\nb\n\n", {{"a"}, {"b"}}},
        {"spaces are kept", " 7 ;x", {{" 7 ", "x"}}},
        {"CR stays in the last field", "1;Coin\r\n2;Gem\r\n", {{"1", "Coin\r"}, {"2", "Gem\r"}}},
        {"no final line feed", "a;b\nc;d", {{"a", "b"}, {"c", "d"}}},
        {"one ending separator adds nothing", "a;b;\n", {{"a", "b"}}},
        {"two ending separators add one empty field", "a;b;;\n", {{"a", "b", ""}}},
        {"empty pieces before separators", ";;x\n;\n", {{"", "", "x"}, {""}}},
        {"empty text", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto table = KoCSVFileReader::parse(c.text);
        // Empty text still yields a table, one with no rows, rather than null.
        ASSERT_TRUE(table);
        EXPECT_EQ(*table, c.rows);
    }
}

TEST(KoCSVFileReader, ReadsIntegersFromTheStartOfAField) {
    struct Case {
        const char* field;
        int value;
        bool clamped;
    };
    // Leading white space is skipped, one sign may follow, and digits are read up to the first
    // other character. "- 5" gives 0 because the sign must touch its digits. Values outside int
    // stop at the nearest limit. The lower limit is written as -2147483647 - 1 because the literal
    // 2147483648 does not fit an int.
    const Case cases[] = {
        {"500", 500, false},
        {" 7 ", 7, false},
        {"\t-12abc", -12, false},
        {"+3", 3, false},
        {"", 0, false},
        {"abc", 0, false},
        {"- 5", 0, false},
        {"12 34", 12, false},
        {"2147483647", 2147483647, false},
        {"-2147483648", -2147483647 - 1, false},
        {"2147483648", 2147483647, true},
        {"-2147483649", -2147483647 - 1, true},
        {"99999999999999999999999999", 2147483647, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        // The log is shared, so a clamp message from an earlier row would spoil this row's count.
        engine::clearLog();
        EXPECT_EQ(KoCSVFileReader::intValue(c.field), c.value);
        EXPECT_EQ(engine::logCount("number out of range, clamped"), c.clamped ? 1 : 0);
    }
}

class CsvFilesTest : public testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils::shared().setResourceDirectory(dir.path());
        // The loader keeps its tables once built. Without the purge it could still answer from
        // files of an earlier test.
        ConfigurationsLoader::purgeSharedConfigurationsLoader();
        engine::clearLog();
    }
    void TearDown() override {
        // Drops tables read from the temporary directory before later tests go back to the real
        // resources.
        ConfigurationsLoader::purgeSharedConfigurationsLoader();
        engine::FileUtils::shared().setResourceDirectory(LUMORA_RESOURCE_DIR);
    }
    void write(const std::string& name, const std::string& text) { dir.write(name, text); }

    TempDir dir;
};

TEST_F(CsvFilesTest, LoaderAnswersByRowNumber) {
    write("shopitems.csv", "No;Icon;Cost;Name\n\n1;a.png;500;Clock\n2;b.png; 70 ;Bomb\r\n");
    write("achievement.csv", "No;Name\n1;First");
    ConfigurationsLoader* loader = ConfigurationsLoader::sharedConfigurationsLoader();
    // The heading counts as row 0 and the blank line as no row, so two items give 3 and item
    // numbers equal row numbers.
    EXPECT_EQ(loader->noOfShopItem(), 3);
    EXPECT_EQ(loader->getShopItemCost(1), 500);
    EXPECT_EQ(loader->getShopItemName(1), "Clock");
    EXPECT_EQ(loader->getShopItemIcon(1), "a.png");
    EXPECT_EQ(loader->getShopItemCost(2), 70);
    // Row 2 ends in CR LF and lines are split at the LF, so the CR stays with the name.
    EXPECT_EQ(loader->getShopItemName(2), "Bomb\r");
    EXPECT_EQ(loader->getAchievementItemName(1), "First");
    // Rows and columns that are not there answer safely.
    EXPECT_EQ(loader->getShopItemName(3), "");
    EXPECT_EQ(loader->getShopItemCost(-1), 0);
    EXPECT_EQ(loader->getAchievementItemName(43), "");
    EXPECT_TRUE(engine::logContains("KoCSVFileReader-(void)printMyself result.count:[3]"));
    // Fields are numbered from 0 in the log, so the name in the fourth column is field 3.
    EXPECT_TRUE(engine::logContains("Field 3:[Clock]"));
    // Tables too small for the game are reported once each.
    EXPECT_EQ(engine::logCount("shopitems.csv: row 3 is missing; 13 rows of 4 fields are needed"),
              1);
    EXPECT_EQ(engine::logCount("achievement.csv: row 2 is missing; 43 rows of 2 fields are needed"),
              1);
}

TEST_F(CsvFilesTest, UnusableItemRowsAreReportedOnce) {
    std::string rows = "No;Icon;Cost;Name\n";
    for (int item = 1; item <= 13; ++item) {
        // All 13 items are present, which leaves the word in place of row 4's cost as the one
        // fault to report.
        rows += std::to_string(item) + ";i.png;" + (item == 4 ? "free" : "100") + ";Item\n";
    }
    write("shopitems.csv", rows);
    // This table is short at row 2 and also ends long before row 43. The first problem alone is
    // logged, and row 3 stays readable.
    write("achievement.csv", "No;Name\n1;One\n2\n3;Three\n");
    ConfigurationsLoader* loader = ConfigurationsLoader::sharedConfigurationsLoader();
    EXPECT_EQ(engine::logCount("shopitems.csv:"), 1);
    EXPECT_TRUE(engine::logContains("shopitems.csv: row 4 has no number in column 2"));
    EXPECT_EQ(loader->getShopItemCost(4), 0);
    EXPECT_EQ(engine::logCount("achievement.csv:"), 1);
    EXPECT_TRUE(engine::logContains("achievement.csv: row 2 is short"));
    EXPECT_EQ(loader->getAchievementItemName(2), "");
    EXPECT_EQ(loader->getAchievementItemName(3), "Three");
}

TEST_F(CsvFilesTest, MissingAndEmptyFilesLeaveTablesAbsent) {
    // An empty file is treated like one that cannot be opened, although parsing empty text gives a
    // table. The other file is not written at all, so both cases are covered.
    write("shopitems.csv", "");
    ConfigurationsLoader* loader = ConfigurationsLoader::sharedConfigurationsLoader();
    EXPECT_FALSE(loader->hasShopItems());
    EXPECT_FALSE(loader->hasAchievementItems());
    EXPECT_EQ(engine::logCount("Cannot open file: shopitems.csv"), 1);
    EXPECT_EQ(engine::logCount("Cannot open file: achievement.csv"), 1);
    EXPECT_FALSE(engine::logContains("printMyself"));
    EXPECT_EQ(loader->getShopItemName(1), "");
    EXPECT_EQ(loader->getShopItemCost(1), 0);
    EXPECT_EQ(loader->noOfShopItem(), 0);
    EXPECT_EQ(loader->getAchievementItemName(1), "");
}

// This test does not use the fixture, so it sets the directory, clears the log and purges the
// loader itself. The log must be cleared before loading, because the check for row complaints
// covers what the loader wrote while reading.
TEST(ResourceTables, ShipEveryShopItemAndAchievement) {
    engine::FileUtils::shared().setResourceDirectory(LUMORA_RESOURCE_DIR);
    engine::clearLog();
    ConfigurationsLoader::purgeSharedConfigurationsLoader();
    ConfigurationsLoader* loader = ConfigurationsLoader::sharedConfigurationsLoader();
    ASSERT_TRUE(loader->hasShopItems());
    ASSERT_TRUE(loader->hasAchievementItems());
    for (int item = 1; item <= 13; ++item) {
        SCOPED_TRACE(item);
        EXPECT_FALSE(loader->getShopItemName(item).empty());
        EXPECT_GT(loader->getShopItemCost(item), 0);
        // A line ending in CR LF would leave a CR in its last field, and so in a name shown to the
        // player.
        EXPECT_EQ(loader->getShopItemName(item).find('\r'), std::string::npos);
    }
    // Permanent items cost more than any one-game item.
    for (int item = 9; item <= 13; ++item) {
        for (int once = 1; once <= 8; ++once) {
            EXPECT_GT(loader->getShopItemCost(item), loader->getShopItemCost(once));
        }
    }
    for (int type = 1; type <= 43; ++type) {
        SCOPED_TRACE(type);
        EXPECT_FALSE(loader->getAchievementItemName(type).empty());
        EXPECT_EQ(loader->getAchievementItemName(type).find('\r'), std::string::npos);
    }
    // One past the last achievement must be empty, so an extra row with a name would fail here.
    EXPECT_EQ(loader->getAchievementItemName(44), "");
    EXPECT_FALSE(engine::logContains(".csv: row"));
    ConfigurationsLoader::purgeSharedConfigurationsLoader();
}
