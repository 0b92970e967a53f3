// The focus ring: navigation keys walk the buttons a touch would reach, select presses the one
// in focus as a finger would, nothing under a modal layer is offered, a layer that steers with
// the keys takes them, and a list scrolls to show the row in focus.
#include <gtest/gtest.h>

#include <vector>

#include "engine/controls/FocusRing.h"
#include "engine/controls/Menu.h"
#include "engine/controls/MenuItemImage.h"
#include "engine/controls/ScrollList.h"
#include "engine/core/Layer.h"
#include "engine/render/Sprite.h"
#include "support/HeadlessRig.h"

using namespace engine;
using Key = NavigationKey;

namespace {

// A dialog's backdrop: takes every touch, above the screen's own menus.
class Modal : public Layer {
public:
    bool init() override {
        Layer::init();
        setTouchEnabled(true);
        return true;
    }
    void registerWithTouchDispatcher() override { registerTouches(Menu::kDefaultPriority, true); }
    bool touchBegan(Touch*) override { return true; }
    bool takesEveryTouch() const override { return true; }
};

// A screen that steers with the keys itself while `steering`.
class Steerer : public Layer {
public:
    bool init() override {
        Layer::init();
        setKeypadEnabled(true);
        return true;
    }
    bool takesNavigationKeys() const override { return steering; }
    void navigationKeyPressed(NavigationKey key) override { keys.push_back(key); }
    bool steering = false;
    std::vector<NavigationKey> keys;
};

class FocusRingTest : public testing::Test {
protected:
    // A button of the pack's pictures at a design point; pressing it records its tag.
    MenuItemImage* button(int tag, Point at) {
        MenuItemImage* item = MenuItemImage::createWithImages(
            Sprite::create("hp_btnDone.png"), Sprite::create("hp_btnDone.png"), nullptr,
            [this](MenuItem* it) { pressed.push_back(it->tag()); });
        item->setTag(tag);
        item->setScale(0.5f);
        item->setPosition(at);
        return item;
    }
    void press(Key key) {
        rig.backend().pressKey(key);
        rig.step(2);  // the key, then the touches a select makes
    }
    int focusedTag() const {
        return FocusRing::shared().focused() ? FocusRing::shared().focused()->tag() : -1;
    }
    // Three buttons: 1 above 2, and 3 to the right of 2.
    void threeButtons() {
        screen->addChild(Menu::createWithItems(
            {button(1, {100, 400}), button(2, {100, 300}), button(3, {240, 300})}));
        rig.step();
    }

    HeadlessRig rig{320, 480};
    Steerer* screen = rig.runLayer<Steerer>();
    std::vector<int> pressed;
};

TEST_F(FocusRingTest, ArrowsWalkTheButtonsAndSelectPressesTheOneInFocus) {
    threeButtons();
    press(Key::Down);  // the first key shows the focus on the top-left button
    EXPECT_EQ(focusedTag(), 1);
    const struct {
        Key key;
        int focused;
    } walk[] = {{Key::Down, 2}, {Key::Right, 3}, {Key::Right, 3}, {Key::Left, 2},
                {Key::Up, 1},   {Key::Up, 1},    {Key::Right, 3}};
    for (const auto& step : walk) {
        press(step.key);
        EXPECT_EQ(focusedTag(), step.focused);
    }
    EXPECT_TRUE(pressed.empty());
    press(Key::Select);
    EXPECT_EQ(pressed, std::vector<int>{3});

    // The frame is worn while keys are in use; the mouse takes it off.
    Node* frame = FocusRing::shared().focused()->children().back();
    EXPECT_TRUE(frame->isVisible());
    rig.tap({10, 10});
    EXPECT_FALSE(frame->isVisible());
    EXPECT_FALSE(FocusRing::shared().keysInUse());
}

TEST_F(FocusRingTest, OffersNothingUnderAModalLayerAndMovesOnWhenItGoes) {
    threeButtons();
    press(Key::Down);
    EXPECT_EQ(focusedTag(), 1);
    Modal* dialog = create<Modal>();
    dialog->addChild(Menu::createWithItems({button(7, {160, 200}), button(8, {160, 120})}));
    screen->addChild(dialog);
    rig.step();  // the screen changed under the keys: the dialog's first button takes the focus
    EXPECT_EQ(focusedTag(), 7);
    std::vector<MenuItem*> offered = FocusRing::shared().reachableItems();
    ASSERT_EQ(offered.size(), 2u);
    for (Key key : {Key::Up, Key::Left, Key::Right}) {
        press(key);
        EXPECT_EQ(focusedTag(), 7);
    }
    press(Key::Down);
    press(Key::Select);
    EXPECT_EQ(pressed, std::vector<int>{8});

    dialog->removeFromParent(true);
    rig.step();
    EXPECT_EQ(focusedTag(), 1);
}

TEST_F(FocusRingTest, AScreenThatSteersTakesTheKeys) {
    threeButtons();
    screen->steering = true;
    press(Key::Left);
    press(Key::Select);
    EXPECT_EQ(screen->keys, (std::vector<Key>{Key::Left, Key::Select}));
    EXPECT_EQ(FocusRing::shared().focused(), nullptr);
    EXPECT_TRUE(pressed.empty());
    screen->steering = false;
    press(Key::Left);
    EXPECT_EQ(focusedTag(), 1);
}

TEST_F(FocusRingTest, AListScrollsToShowTheRowInFocus) {
    std::vector<MenuItem*> rows;
    for (int i = 0; i < 6; ++i) rows.push_back(button(10 + i, {160, 400.0f - 60 * i}));
    ScrollList* list = ScrollList::createWithItems(rows);
    list->setVisibleWindow({0, 270, 320, 160});  // rows 0 to 1 show
    screen->addChild(list);
    rig.step();
    press(Key::Down);
    EXPECT_EQ(focusedTag(), 10);
    for (int i = 1; i < 6; ++i) press(Key::Down);
    EXPECT_EQ(focusedTag(), 15);
    const Point centre = rows[5]->convertToWorldSpace(
        {rows[5]->contentSize().width / 2, rows[5]->contentSize().height / 2});
    EXPECT_TRUE(list->showsTouchAt(centre)) << "the last row scrolled into the window";
    press(Key::Select);
    EXPECT_EQ(pressed, std::vector<int>{15});
}

}  // namespace
