#include "persistence/ConfigurationsLoader.h"

namespace {
std::unique_ptr<ConfigurationsLoader>& sharedLoader() {
    static std::unique_ptr<ConfigurationsLoader> loader;
    return loader;
}
}  // namespace

ConfigurationsLoader* ConfigurationsLoader::sharedConfigurationsLoader() {
    auto& loader = sharedLoader();
    if (!loader) {
        loader = std::make_unique<ConfigurationsLoader>();
        loader->init();
    }
    return loader.get();
}

void ConfigurationsLoader::purgeSharedConfigurationsLoader() {
    sharedLoader().reset();
}

bool ConfigurationsLoader::init() {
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

void ConfigurationsLoader::loadShopItems() {
    if (!shopItems) shopItems = loadTable("shopitems");
}

void ConfigurationsLoader::loadAchievementItems() {
    if (!achievementItems) achievementItems = loadTable("achievement");
}

std::string ConfigurationsLoader::cell(const std::shared_ptr<CsvTable>& table, int row,
                                       int column) {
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
    return shopItems ? static_cast<int>(shopItems->size()) : 0;
}

std::string ConfigurationsLoader::getAchievementItemName(int type) const {
    return cell(achievementItems, type, 1);
}
