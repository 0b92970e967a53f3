// MenuEx: a menu that takes touches at priority -127, after the standard menus (-128) and
// before ordinary layers (0): the buttons inside scrolling rows.
#pragma once

#include <type_traits>
#include <vector>

#include "engine/controls/Menu.h"

class MenuEx : public engine::Menu {
public:
    static constexpr int kPriority = -127;

    /// An empty menu (autoreleased).
    static MenuEx* create();
    /// A menu of the items given, up to the first null: create(a, b, nullptr).
    template <class... Items>
    static MenuEx* create(engine::MenuItem* item, Items... more) {
        static_assert((std::is_convertible_v<Items, engine::MenuItem*> && ...));
        std::vector<engine::MenuItem*> items{item, static_cast<engine::MenuItem*>(more)...};
        return createWithArray(items);
    }
    /// A menu of `item` followed by `list`, up to the first null.
    static MenuEx* createWithItems(engine::MenuItem* item,
                                   const std::vector<engine::MenuItem*>& list);
    /// A menu of the items in `array`, up to the first null.
    static MenuEx* createWithArray(const std::vector<engine::MenuItem*>& array);
    /// A menu of one item.
    static MenuEx* createWithItem(engine::MenuItem* item);

    int touchPriority() const override { return kPriority; }
};
