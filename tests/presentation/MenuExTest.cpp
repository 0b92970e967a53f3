// MenuEx's place among the touch handlers, and its factories.
#include <gtest/gtest.h>

#include <vector>

#include "engine/controls/Menu.h"
#include "engine/controls/MenuItemImage.h"
#include "presentation/MenuEx.h"
#include "support/HeadlessRig.h"

namespace {

using engine::MenuItem;
using engine::Point;

// A swallowing layer and menus stacked on the same spot; records who took each touch.
class StackScreen : public engine::Layer {
public:
    bool init() override {
        if (!engine::Layer::init()) return false;
        setTouchEnabled(true);
        return true;
    }
    // Returning true claims the touch, and the 0 stands for the layer itself, so a tap that gets
    // past the menus shows up in `takers`.
    bool touchBegan(engine::Touch*) override {
        takers.push_back(0);
        return true;
    }
    // A 60 x 60 item at `position` that records `id` when activated.
    MenuItem* item(int id, Point position) {
        engine::Node* image = engine::Node::create();
        image->setContentSize({60, 60});
        // The callback writes to this screen's `takers`, so the item must not be activated once
        // the screen is gone.
        MenuItem* item = engine::MenuItemImage::createWithImages(
            image, nullptr, nullptr, [this, id](MenuItem*) { takers.push_back(id); });
        // A centred anchor makes `position` the middle of the item: at (100, 100) it covers 70 to
        // 130 on both axes.
        item->setAnchorPoint({0.5f, 0.5f});
        item->setPosition(position);
        return item;
    }
    std::vector<int> takers;
};

TEST(MenuEx, TakesTouchesAfterStandardMenusAndBeforeLayers) {
    HeadlessRig rig(320, 480);
    auto* screen = rig.runLayer<StackScreen>();
    MenuEx* rowButtons = MenuEx::create(screen->item(127, {100, 100}), nullptr);
    screen->addChild(rowButtons);
    rig.step();
    EXPECT_EQ(rowButtons->touchPriority(), -127);

    rig.tap({100, 100});
    // Only 127 is recorded and no 0, so the menu was asked before the layer and kept the touch.
    EXPECT_EQ(screen->takers, (std::vector<int>{127}));

    // This item lies exactly over the first one. The next tap records 128 and not 127, which shows
    // that the standard menu is asked ahead of MenuEx.
    engine::Menu* standard = engine::Menu::createWithItem(screen->item(128, {100, 100}));
    screen->addChild(standard);
    rig.step();
    rig.tap({100, 100});
    rig.tap({250, 400});  // no item there: the layer
    EXPECT_EQ(screen->takers, (std::vector<int>{127, 128, 0}));
}

TEST(MenuEx, FactoriesTakeItemsUpToTheFirstNull) {
    HeadlessRig rig(320, 480);
    auto* screen = rig.runLayer<StackScreen>();
    // Each call makes a new item, because a node can have only one parent.
    auto item = [screen] { return screen->item(1, {0, 0}); };
    EXPECT_EQ(MenuEx::create()->childrenCount(), 0u);
    EXPECT_EQ(MenuEx::createWithItem(item())->childrenCount(), 1u);
    EXPECT_EQ(MenuEx::create(item(), item(), nullptr)->childrenCount(), 2u);
    // The first argument and the list entry before the null make 2 children; the item after the
    // null is dropped.
    EXPECT_EQ(MenuEx::createWithItems(item(), {item(), nullptr, item()})->childrenCount(), 2u);
    MenuItem* last = item();
    // The array form needs no closing null and keeps the order given, so the third item ends up as
    // children()[2].
    MenuEx* all = MenuEx::createWithArray({item(), item(), last});
    EXPECT_EQ(all->childrenCount(), 3u);
    EXPECT_EQ(all->children()[2], last);
    EXPECT_EQ(all->touchPriority(), MenuEx::kPriority);
}

}  // namespace
