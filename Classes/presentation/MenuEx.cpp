/*
 * Builds menus from item lists; each create form here ends in createWithArray, which does the
 * cutting and the construction.
 */
#include "presentation/MenuEx.h"

#include <algorithm>

MenuEx* MenuEx::create() {
    return createWithArray({});
}

MenuEx* MenuEx::createWithItems(engine::MenuItem* item,
                                const std::vector<engine::MenuItem*>& list) {
    std::vector<engine::MenuItem*> items{item};
    items.insert(items.end(), list.begin(), list.end());
    return createWithArray(items);
}

MenuEx* MenuEx::createWithArray(const std::vector<engine::MenuItem*>& array) {
    // Without a null this is the array's end and all items are taken; {a, b, nullptr, c} gives a
    // menu of a and b.
    auto end = std::find(array.begin(), array.end(), nullptr);
    auto* menu = new MenuEx();
    menu->initWithItems(std::vector<engine::MenuItem*>(array.begin(), end));
    return engine::autoreleased(menu);
}

MenuEx* MenuEx::createWithItem(engine::MenuItem* item) {
    return createWithArray({item});
}
