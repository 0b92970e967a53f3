// KoMenu: the button bar of the screens and dialogs. Each button is one picture (greyed for
// its pressed and disabled looks). A touch plays the click, sweeps two stars across the button
// and holds every button of this menu for 0.35 s; only then does the button's handler run.
#pragma once

#include <cstdint>

#include "engine/controls/Menu.h"
#include "engine/controls/MenuItem.h"
#include "engine/core/Geometry.h"
#include "engine/core/Node.h"

class KoMenu : public engine::Node {
public:
    /// A button's handler: a member function of its target that takes the touched item.
    using Handler = void (engine::Ref::*)(engine::MenuItem*);
    static constexpr int kMaxItems = 50;
    /// Seconds from a touch to its handler; the buttons are held meanwhile.
    static constexpr float kHandlerDelay = 0.35f;

    /// An empty menu (autoreleased).
    static KoMenu* node();

    /// Adds a button showing the picture `file` at `position`; `selector` runs on `target`
    /// when it is touched. Answers the item (the caller may tag it). Beyond 50 buttons the
    /// item is answered but not added, after a log line.
    engine::MenuItem* addMenuItemSpriteWithFile(const char* file, engine::Point position,
                                                engine::Ref* target, Handler selector);
    /// Typed form: addMenuItemSpriteWithFile("b.png", p, this, &MainMenu::playTouched).
    template <class T>
    engine::MenuItem* addMenuItemSpriteWithFile(const char* file, engine::Point position, T* target,
                                                void (T::*selector)(engine::MenuItem*)) {
        return addMenuItemSpriteWithFile(file, position, target, static_cast<Handler>(selector));
    }
    /// Sets the scale of every button.
    void scaleAllItems(float scale);
    /// Disables every button.
    void disableAllItems();
    /// Enables every button.
    void enableAllItems();
    /// A button was touched: click, star sweep, hold the buttons, call its handler later.
    void menuBtnTouched(engine::MenuItem* item);
    /// Enables the buttons again and calls the handler of `item`.
    void fireRegisteredSelector(engine::Node* item);

    bool init() override;

    engine::Menu* menu = nullptr;  // holds the buttons; a child of this node
    int32_t itemCount = 0;
    engine::MenuItem* items[kMaxItems] = {};  // in the order added (children of `menu`)
    engine::Ref* targets[kMaxItems] = {};     // not retained: the screen owns this menu
    Handler selectors[kMaxItems] = {};
};
