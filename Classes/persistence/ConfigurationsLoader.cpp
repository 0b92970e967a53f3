/*
 * Keeps two CSV tables in memory and answers lookups by row and column. init loads both, and each
 * is checked once after loading, with problems only logged. The getters go through cell, which
 * answers a missing table, row or field with an empty string, so a damaged file shows up as blank
 * text rather than a failed read.
 */
#include "persistence/ConfigurationsLoader.h"

#include "common/SharedInstance.h"
#include "engine/core/Log.h"

ConfigurationsLoader* ConfigurationsLoader::sharedConfigurationsLoader() {
    return SharedInstance<ConfigurationsLoader>::get();
}

void ConfigurationsLoader::purgeSharedConfigurationsLoader() {
    SharedInstance<ConfigurationsLoader>::purge();
}

bool ConfigurationsLoader::init() {
    // Dropped first because the load methods return early while a table is present; this makes
    // init read both files again.
    shopItems.reset();
    achievementItems.reset();
    loadShopItems();
    loadAchievementItems();
    return true;
}

std::shared_ptr<CsvTable> ConfigurationsLoader::loadTable(const char* name) {
    KoCSVFileReader reader;
    reader.initWithFilePath(name);
    std::shared_ptr<CsvTable> table = reader.readFile();
    reader.printMyself();
    return table;
}

// Logs (once per file) the first item row that the screens cannot use as it stands.
void ConfigurationsLoader::checkTable(const std::shared_ptr<CsvTable>& table, const char* file,
                                      int items, int fields, int numberColumn) {
    if (!table) return;
    // Starts at row 1, so row 0 is not checked; items are numbered from 1 and the number is used
    // directly as the row.
    for (int row = 1; row <= items; ++row) {
        const int size =
            row < static_cast<int>(table->size()) ? static_cast<int>((*table)[row].size()) : -1;
        // A missing row has size -1 and an empty one 0, so both fail here and the log can tell
        // them apart. This also guards the column access below, provided numberColumn is less than
        // fields.
        if (size < fields) {
            engine::log("%s: row %d %s; %d rows of %d fields are needed", file, row,
                        size < 0 ? "is missing" : "is short", items, fields);
            return;
        }
        // One digit anywhere in the cell is enough. The achievement table passes -1, which skips
        // this test.
        if (numberColumn >= 0 &&
            (*table)[row][numberColumn].find_first_of("0123456789") == std::string::npos) {
            engine::log("%s: row %d has no number in column %d", file, row, numberColumn);
            return;
        }
    }
}

void ConfigurationsLoader::loadShopItems() {
    // A table that came back null does not count as loaded, so another call tries again.
    if (shopItems) return;
    shopItems = loadTable("shopitems");
    checkTable(shopItems, "shopitems.csv", 13, 4, 2);
}

void ConfigurationsLoader::loadAchievementItems() {
    if (achievementItems) return;
    achievementItems = loadTable("achievement");
    checkTable(achievementItems, "achievement.csv", 43, 2, -1);
}

std::string ConfigurationsLoader::cell(const std::shared_ptr<CsvTable>& table, int row,
                                       int column) {
    // Only the upper end of the column is checked, so callers must pass 0 or more; the getters use
    // fixed columns 1 to 3.
    if (!table || row < 0 || row >= static_cast<int>(table->size())) return {};
    const CsvRow& fields = (*table)[row];
    if (column >= static_cast<int>(fields.size())) return {};
    return fields[column];
}

std::string ConfigurationsLoader::getShopItemName(int item) const {
    return cell(shopItems, item, 3);
}

int ConfigurationsLoader::getShopItemCost(int item) const {
    return KoCSVFileReader::intValue(cell(shopItems, item, 2));
}

std::string ConfigurationsLoader::getShopItemIcon(int item) const {
    return cell(shopItems, item, 1);
}

int ConfigurationsLoader::noOfShopItem() const {
    // Counts every row, including row 0: rows 0 to 13 give 14.
    return shopItems ? static_cast<int>(shopItems->size()) : 0;
}

std::string ConfigurationsLoader::getAchievementItemName(int type) const {
    return cell(achievementItems, type, 1);
}
