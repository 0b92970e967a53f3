// ConfigurationsLoader: loads the shop and achievement tables once and answers lookups by
// row number. A missing table, row or column answers an empty name and a cost of 0.
#pragma once

#include <memory>
#include <string>

#include "persistence/KoCSVFileReader.h"

class ConfigurationsLoader {
public:
    /// The shared loader; created, with both tables loaded, on first call.
    static ConfigurationsLoader* sharedConfigurationsLoader();
    /// Drops the shared loader so the next call loads the tables afresh.
    static void purgeSharedConfigurationsLoader();

    /// Clears both tables, then loads them.
    bool init();
    /// Reads "shopitems" unless the shop table is already present.
    void loadShopItems();
    /// Reads "achievement" unless the achievement table is already present.
    void loadAchievementItems();

    /// Column 3 of the shop row: the item's name.
    std::string getShopItemName(int item) const;
    /// Column 2 of the shop row as an integer: the item's cost in coins.
    int getShopItemCost(int item) const;
    /// Column 1 of the shop row: the icon name.
    std::string getShopItemIcon(int item) const;
    /// Rows of the shop table, the title row included.
    int noOfShopItem() const;
    /// Column 1 of the achievement row: the achievement's name.
    std::string getAchievementItemName(int type) const;

    /// Whether each table was read.
    bool hasShopItems() const { return shopItems != nullptr; }
    bool hasAchievementItems() const { return achievementItems != nullptr; }

private:
    static std::shared_ptr<CsvTable> loadTable(const char* name);
    static std::string cell(const std::shared_ptr<CsvTable>& table, int row, int column);
    static void checkTable(const std::shared_ptr<CsvTable>& table, const char* file, int items,
                           int fields, int numberColumn);

    std::shared_ptr<CsvTable> shopItems;
    std::shared_ptr<CsvTable> achievementItems;
};
