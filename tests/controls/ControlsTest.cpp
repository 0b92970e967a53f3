// Menus, menu items, slider, switch and the scrolling list, driven by touches injected through
// the headless backend, as a player's finger reaches them.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/controls/Menu.h"
#include "engine/controls/MenuItemImage.h"
#include "engine/controls/ScrollList.h"
#include "engine/controls/Slider.h"
#include "engine/controls/Switch.h"
#include "engine/core/Layer.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "support/HeadlessRig.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

// A menu with a priority of its own (the game's row buttons use -127, one after the standard).
class RowMenu : public Menu {
public:
    static RowMenu* create(MenuItem* item, int priority = -127) {
        auto* menu = new RowMenu();
        menu->priority_ = priority;
        menu->initWithItems({item});
        return autoreleased(menu);
    }
    int touchPriority() const override { return priority_; }

private:
    int priority_ = -127;
};

// A layer at priority 0 that claims every touch, standing for the game screen below.
class Catcher : public Layer {
public:
    bool init() override {
        Layer::init();
        setTouchEnabled(true);
        return true;
    }
    bool touchBegan(Touch*) override {
        ++touches;
        return true;
    }
    int touches = 0;
};

class ControlsTest : public testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("lumora_controls_" + std::to_string(getpid()) + "_" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
        screen_ = rig_.runLayer<Catcher>();
    }
    void TearDown() override {
        TextureCache::shared().removeAll();
        fs::remove_all(dir_);
    }

    // A solid picture of w x h pixels; returns its path.
    std::string picture(const std::string& name, int w, int h, Color4B c = {255, 0, 0, 255}) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a));
        std::string path = (dir_ / name).string();
        IMG_SavePNG(s, path.c_str());
        SDL_FreeSurface(s);
        return path;
    }
    Sprite* sprite(int w, int h, Color4B c = {255, 0, 0, 255}) {
        char name[64];
        std::snprintf(name, sizeof name, "p%dx%d_%d_%d_%d.png", w, h, c.r, c.g, c.b);
        return Sprite::create(picture(name, w, h, c));
    }

    HeadlessRig rig_{320, 480};
    Catcher* screen_ = nullptr;
    fs::path dir_;
};

TEST_F(ControlsTest, MenuItemStatesDecideWhoTakesTheTouch) {
    struct Case {
        const char* name;
        bool enabled, visible, menuVisible;
        bool activates;
    };
    const Case cases[] = {
        {"plain", true, true, true, true},
        {"disabled", false, true, true, false},
        {"hidden", true, false, true, false},
        {"in a hidden menu", true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> pressed;
        MenuItemImage* item = MenuItemImage::createWithImages(
            sprite(60, 40), sprite(60, 41), nullptr,
            [&pressed](MenuItem* it) { pressed.push_back(it->tag()); });
        item->setTag(7);
        item->setPosition(100, 100);
        item->setEnabled(c.enabled);
        item->setVisible(c.visible);
        Menu* menu = Menu::createWithItem(item);
        menu->setVisible(c.menuVisible);
        screen_->addChild(menu);
        int below = screen_->touches;
        rig_.tap({110, 105});
        EXPECT_EQ(pressed, c.activates ? std::vector<int>{7} : std::vector<int>{});
        // A touch the menu does not take goes on to the screen below (it swallows only its own).
        EXPECT_EQ(screen_->touches - below, c.activates ? 0 : 1);
        menu->removeFromParent();
    }
}

TEST_F(ControlsTest, MenuItemScaledToNothingTakesNoTouch) {
    int presses = 0;
    MenuItemImage* item = MenuItemImage::createWithImages(sprite(60, 40), nullptr, nullptr,
                                                          [&presses](MenuItem*) { ++presses; });
    item->setPosition(200, 200);
    item->setScale(0);  // about to pop in
    screen_->addChild(Menu::createWithItem(item));
    rig_.tap({10, 10});  // inside the item's own rectangle, far from where it is
    EXPECT_EQ(presses, 0);
    item->setScale(1);
    rig_.tap({200, 200});
    EXPECT_EQ(presses, 1);
}

TEST_F(ControlsTest, MenuItemShowsItsImagesByState) {
    int presses = 0;
    RefPtr<Sprite> held = sprite(60, 40);  // still looked at after the item lets it go
    Sprite* normal = held.get();
    Sprite* selected = sprite(60, 41);
    Sprite* disabled = sprite(60, 42);
    MenuItemImage* item =
        MenuItemImage::createWithImages(normal, selected, disabled, [&](MenuItem*) { ++presses; });
    item->setPosition(100, 100);
    screen_->addChild(Menu::createWithItem(item));
    EXPECT_EQ(item->contentSize(), Size(60, 40));
    EXPECT_TRUE(normal->isVisible() && !selected->isVisible() && !disabled->isVisible());

    rig_.touchDown({100, 100});
    EXPECT_TRUE(item->isSelected());
    EXPECT_TRUE(!normal->isVisible() && selected->isVisible());
    rig_.touchMove({200, 200});  // off the item: unselected, lifting there presses nothing
    EXPECT_TRUE(normal->isVisible() && !selected->isVisible());
    rig_.touchUp({200, 200});
    EXPECT_EQ(presses, 0);

    item->setEnabled(false);
    EXPECT_TRUE(!normal->isVisible() && disabled->isVisible());
    item->setEnabled(true);

    // Swapped images take over, and the size follows the new normal one.
    Sprite* sold = sprite(80, 30);
    item->setNormalImage(sold);
    item->setSelectedImage(sprite(80, 31));
    EXPECT_EQ(normal->parent(), nullptr);
    EXPECT_EQ(item->contentSize(), Size(80, 30));
    EXPECT_TRUE(sold->isVisible());
    rig_.tap({135, 110});  // inside the wider image only
    EXPECT_EQ(presses, 1);
}

TEST_F(ControlsTest, MenuItemRefusesAnImageThatHasAParent) {
    Sprite* shared = sprite(60, 40);
    MenuItemImage* item = MenuItemImage::createWithImages(shared, shared, nullptr, nullptr);
    screen_->addChild(Menu::createWithItem(item));
    EXPECT_EQ(item->selectedImage(), nullptr);
    EXPECT_TRUE(logContains("an image that already has a parent was refused"));
    item->setSelectedImage(sprite(60, 41));
    rig_.step();  // the pool lets go: the item holds what it shows
    ASSERT_EQ(item->normalImage(), shared);
    EXPECT_EQ(shared->parent(), item);  // under AddressSanitizer: not freed with a shared slot
}

TEST_F(ControlsTest, StandardMenuGoesBeforeASubclassWithItsOwnPriority) {
    std::vector<std::string> pressed;
    MenuItemImage* low = MenuItemImage::createWithImages(
        sprite(60, 40), nullptr, nullptr, [&](MenuItem*) { pressed.push_back("standard"); });
    MenuItemImage* high = MenuItemImage::createWithImages(
        sprite(60, 40), nullptr, nullptr, [&](MenuItem*) { pressed.push_back("row"); });
    low->setPosition(100, 100);
    high->setPosition(100, 100);
    screen_->addChild(RowMenu::create(high));  // registered last, but -127 comes after -128
    screen_->addChild(Menu::createWithItem(low));
    rig_.tap({100, 100});
    EXPECT_EQ(pressed, std::vector<std::string>{"standard"});
}

TEST_F(ControlsTest, SliderValueFollowsTheFinger) {
    Slider* slider = Slider::createWithSprites(sprite(200, 20), sprite(200, 20, {0, 255, 0, 255}),
                                               sprite(20, 30, {0, 0, 255, 255}));
    slider->setPosition(160, 240);  // the track spans x 60..260
    std::vector<float> values;
    slider->setValueChangedCallback([&](Slider* s) { values.push_back(s->value()); });
    slider->setValue(0.3f);
    EXPECT_EQ(values, std::vector<float>{0.3f});

    // A menu under the slider does not get the touch: the slider's -130 goes first.
    int menuPresses = 0;
    MenuItemImage* under = MenuItemImage::createWithImages(sprite(300, 60), nullptr, nullptr,
                                                           [&](MenuItem*) { ++menuPresses; });
    under->setPosition(160, 240);
    screen_->addChild(Menu::createWithItem(under));
    screen_->addChild(slider);

    values.clear();
    rig_.touchDown({110, 240});
    rig_.touchMove({210, 245});
    rig_.touchMove({400, 245});  // past the end: clamped
    rig_.touchMove({400, 250});  // no change: no call
    rig_.touchUp({400, 250});
    ASSERT_EQ(values.size(), 3u);
    EXPECT_NEAR(values[0], 0.25f, 1e-4);
    EXPECT_NEAR(values[1], 0.75f, 1e-4);
    EXPECT_FLOAT_EQ(values[2], 1.0f);
    EXPECT_EQ(menuPresses, 0);
    EXPECT_EQ(screen_->touches, 0);

    rig_.tap({160, 300});  // above the slider: not its touch
    EXPECT_FLOAT_EQ(slider->value(), 1.0f);
    EXPECT_EQ(screen_->touches, 1);
}

TEST_F(ControlsTest, SwitchTogglesByTapAndByDrag) {
    Switch* toggle = Switch::createWithSprites(
        sprite(80, 30), sprite(80, 30, {0, 255, 0, 255}), sprite(80, 30, {90, 90, 90, 255}),
        sprite(30, 30, {255, 255, 255, 255}), nullptr, Node::create());
    toggle->setPosition(160, 240);  // spans x 120..200
    std::vector<bool> states;
    toggle->setValueChangedCallback([&](Switch* s) { states.push_back(s->isOn()); });
    screen_->addChild(toggle);
    EXPECT_FALSE(toggle->isOn());
    EXPECT_FLOAT_EQ(toggle->thumbPosition(), 15.0f);

    rig_.tap({150, 240});
    EXPECT_TRUE(toggle->isOn());
    rig_.stepSeconds(Switch::kSlideSeconds + 0.05f);
    EXPECT_FLOAT_EQ(toggle->thumbPosition(), 65.0f);  // slid to the right end

    // A drag to the left past the middle turns it off, wherever the finger started.
    rig_.touchDown({190, 240});
    rig_.touchMove({170, 240});
    rig_.touchMove({140, 240});
    rig_.touchUp({140, 240});
    EXPECT_FALSE(toggle->isOn());
    // A short drag that stays on its side changes nothing but still reports the state.
    rig_.touchDown({130, 240});
    rig_.touchMove({140, 240});
    rig_.touchUp({140, 240});
    EXPECT_FALSE(toggle->isOn());
    EXPECT_EQ(states, (std::vector<bool>{true, false, false}));

    toggle->setOn(true);
    EXPECT_FLOAT_EQ(toggle->thumbPosition(), 65.0f);
    EXPECT_EQ(screen_->touches, 0);
}

TEST_F(ControlsTest, SwitchShowsEachStateWholeAtItsEndOfTheTravel) {
    const Color4B green{0, 255, 0, 255}, grey{90, 90, 90, 255};
    // A thumb lower than the switch, so the pictures show above and below it.
    Switch* toggle =
        Switch::createWithSprites(sprite(80, 30), sprite(80, 30, green), sprite(80, 30, grey),
                                  sprite(30, 10, {255, 255, 255, 255}), nullptr, nullptr);
    toggle->setPosition(160, 240);  // spans x 120..200, y 225..255
    screen_->addChild(toggle);
    rig_.step();
    auto colourAt = [this](int x, int y) { return rig_.backend().screenshot().at(x, y); };
    EXPECT_EQ(colourAt(121, 228), grey) << "off: the off picture reaches the left end";
    EXPECT_EQ(colourAt(198, 228), grey);

    toggle->setOn(true);
    rig_.step();
    EXPECT_EQ(colourAt(121, 228), green);
    EXPECT_EQ(colourAt(198, 228), green) << "on: the on picture reaches the right end";

    toggle->setOn(false, true);
    rig_.step(5);  // on the way: on picture left of the thumb, off picture right of it
    const int thumb = 120 + static_cast<int>(toggle->thumbPosition());
    EXPECT_GT(thumb, 140);
    EXPECT_LT(thumb, 180);
    EXPECT_EQ(colourAt(thumb - 16, 228), green);
    EXPECT_EQ(colourAt(thumb + 16, 228), grey);
}

class ScrollListTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        buildList(-127);
    }
    // Ten rows of 300 x 50, each with a button in a menu at `rowPriority` (the standard one at
    // its priority), seen through a 200-high window at y 100..300 of the screen; the list
    // starts with its first row at the window's top.
    void buildList(int rowPriority) {
        std::vector<MenuItem*> rows;
        for (int i = 0; i < 10; ++i) {
            MenuItemImage* button = MenuItemImage::createWithImages(
                sprite(60, 40, {0, 0, 255, 255}), nullptr, nullptr,
                [this](MenuItem* b) { pressed.push_back(b->tag()); });
            button->setTag(i);
            Menu* buttons = rowPriority == Menu::kDefaultPriority
                                ? Menu::createWithItem(button)
                                : RowMenu::create(button, rowPriority);
            buttons->setPosition(250, 25);
            MenuItemImage* row =
                MenuItemImage::createWithImages(sprite(300, 50), nullptr, nullptr, nullptr);
            row->addChild(buttons);
            row->setTag(i);
            rows.push_back(row);
        }
        list = ScrollList::createWithItems(rows);
        list->alignItemsVertically(0);
        list->setPosition(160, -200);
        list->setVisibleWindow(Rect(0, 100, 320, 200));
        list->settle();
        screen_->addChild(list);
    }
    // The screen y of row i's centre.
    float rowY(int i) const { return list->position().y + 225 - 50 * i; }

    ScrollList* list = nullptr;
    std::vector<int> pressed;
};

TEST_F(ScrollListTest, SettlesWithItsFirstRowAtTheWindowTop) {
    EXPECT_FLOAT_EQ(rowY(0), 275.0f);
    list->scrollBy(-1000);  // cannot go below the start
    EXPECT_FLOAT_EQ(rowY(0), 275.0f);
    list->scrollBy(1000);  // nor past the last row at the window's bottom
    EXPECT_FLOAT_EQ(rowY(9), 125.0f);
}

TEST_F(ControlsTest, ScaledListScalesAboutItsOwnOrigin) {
    // As the shop places its list: rows drawn at twice their size, the list at (160, -200)
    // at scale 0.5, settled into a window.
    std::vector<MenuItem*> rows;
    for (int i = 0; i < 13; ++i) {
        rows.push_back(
            MenuItemImage::createWithImages(sprite(640, 110), nullptr, nullptr, nullptr));
    }
    ScrollList* list = ScrollList::createWithItems(rows);
    list->alignItemsVertically(0);
    list->setPosition(160, -200);
    list->setScale(0.5f);
    list->setVisibleWindow(Rect(0, 127.5f, 320, 273));
    list->settle();
    screen_->addChild(list);
    Rect first = list->nodeToWorldTransform().applyToRect(rows[0]->boundingBox());
    EXPECT_FLOAT_EQ(first.midX(), 160.0f);
    EXPECT_FLOAT_EQ(first.size.width, 320.0f);
    EXPECT_FLOAT_EQ(first.maxY(), 400.5f);
}

TEST_F(ScrollListTest, ATouchThatDoesNotScrollPressesItsButton) {
    rig_.tap({250, rowY(1)});
    EXPECT_EQ(pressed, std::vector<int>{1});
    // A wobble below the drag threshold is still a press.
    rig_.touchDown({250, rowY(2)});
    rig_.touchMove({252, rowY(2) + ScrollList::kDragThreshold - 2});
    rig_.touchUp({252, rowY(2) + ScrollList::kDragThreshold - 2});
    EXPECT_EQ(pressed, (std::vector<int>{1, 2}));
    EXPECT_EQ(screen_->touches, 0);
}

TEST_F(ScrollListTest, ADragThatScrollsPressesNoButton) {
    const float start = list->position().y;
    const float y = rowY(1);
    rig_.touchDown({250, y});
    rig_.touchMove({250, y + 20});
    rig_.touchMove({250, y + 40});
    EXPECT_TRUE(list->isDragging());
    EXPECT_FLOAT_EQ(list->position().y, start + 40);  // follows the finger from its first move
    rig_.touchMove({250, y});                         // back over the same button before lifting
    rig_.touchUp({250, y});
    EXPECT_TRUE(pressed.empty());
}

// Whatever menu its rows hold (the standard one, the game's, one below every other), the list
// sees each touch first: a drag from a button scrolls, a tap presses it.
TEST_F(ScrollListTest, WorksWithAnyMenuInItsRows) {
    for (int rowPriority : {Menu::kDefaultPriority, -127, -200}) {
        SCOPED_TRACE(rowPriority);
        list->removeFromParent();
        pressed.clear();
        buildList(rowPriority);
        rig_.step();
        const float start = list->position().y;
        const float y = rowY(1);
        rig_.touchDown({250, y});
        rig_.touchMove({250, y + 20});
        rig_.touchMove({250, y + 40});
        EXPECT_FLOAT_EQ(list->position().y, start + 40);
        rig_.touchUp({250, y + 40});
        EXPECT_TRUE(pressed.empty());
        list->settle();
        rig_.tap({250, rowY(1)});
        EXPECT_EQ(pressed, std::vector<int>{1});
    }
}

TEST_F(ScrollListTest, AFlingGlidesThenStopsInRange) {
    rig_.touchDown({100, 150});
    for (int i = 1; i <= 5; ++i) rig_.touchMove({100, 150.0f + 15 * i});
    rig_.touchUp({100, 225});
    const float released = list->position().y;
    EXPECT_GT(list->velocity(), 0.0f);
    rig_.step(5);
    EXPECT_GT(list->position().y, released);  // still moving after the release
    rig_.stepSeconds(3.0f);
    EXPECT_EQ(list->velocity(), 0.0f);
    EXPECT_LE(rowY(9), 125.0f + 1e-3f);
    EXPECT_LE(rowY(0), 275.0f + 500.0f);
    EXPECT_TRUE(pressed.empty());
}

TEST_F(ScrollListTest, AButtonOutsideTheWindowTakesNoTouch) {
    // Row 5 sits at y 25, below the window (100..300), yet is in the list.
    ASSERT_LT(rowY(5), 100.0f);
    rig_.tap({250, rowY(5)});
    EXPECT_TRUE(pressed.empty());
    EXPECT_EQ(screen_->touches, 1);  // nothing in the list took it
    // Scrolled into the window, the same button works.
    list->scrollBy(150);
    rig_.tap({250, rowY(5)});
    EXPECT_EQ(pressed, std::vector<int>{5});
}

TEST_F(ScrollListTest, IsDrawnOnlyInsideItsWindow) {
    list->scrollBy(100);  // rows now reach from y 0 to 400; the window shows 100..300
    SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, 320, 480, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(canvas);
    {
        Renderer renderer(sdl, 320, 480);
        renderer.beginFrame();
        rig_.runningScene()->visit(renderer, AffineTransform::identity());
        renderer.endFrame();
        Pixels pixels = renderer.readPixels();
        EXPECT_EQ(pixels.at(40, 105).r, 255);  // rows inside the window
        EXPECT_EQ(pixels.at(40, 295).r, 255);
        EXPECT_EQ(pixels.at(40, 95).r, 0);  // rows below and above it, clipped away
        EXPECT_EQ(pixels.at(40, 305).r, 0);
    }
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(canvas);
}

}  // namespace
