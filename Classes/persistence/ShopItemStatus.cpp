/*
 * Maps item numbers to stored bools through KoStorage, checking the range first so that no key
 * outside the 13 items is read or written. Setting a state does not flush the store.
 */
#include "persistence/ShopItemStatus.h"

#include <cstdio>
#include <string>

#include "engine/core/Log.h"
#include "persistence/KoStorage.h"

namespace {

bool isItemNumber(int item) {
    return item >= 1 && item <= ShopItemStatus::kCount;
}

std::string statusKey(int item) {
    char key[24];
    // Item 7 gives "SHItem07Status": 14 characters and the terminator, well within the buffer.
    std::snprintf(key, sizeof key, "SHItem%02dStatus", item);
    return key;
}

}  // namespace

bool ShopItemStatus::isOn(int item) {
    return isItemNumber(item) && KoStorage::sharedManager()->getBoolForKey(statusKey(item));
}

void ShopItemStatus::set(int item, bool on) {
    if (!isItemNumber(item)) {
        engine::log("ShopItemStatus: no shop item %d", item);
        return;
    }
    KoStorage::sharedManager()->setBoolForKey(on, statusKey(item));
}

int ShopItemStatus::countOn() {
    int count = 0;
    for (int item = 1; item <= kCount; ++item) count += isOn(item);
    return count;
}
