// KoMenu driven by taps on a headless screen: the click, the star sweep, the 0.35 s hold of
// every button of the menu, and the handler that runs only after it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/controls/MenuItemImage.h"
#include "engine/core/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/render/Sprite.h"
#include "engine/sound/SoundEngine.h"
#include "presentation/KoMenu.h"
#include "presentation/TestPictures.h"
#include "support/HeadlessRig.h"

namespace {

using engine::MenuItem;
using engine::Point;

// Button centres in design units, used both to place the buttons and to tap them.
const Point kRace{160, 300}, kZen{160, 200}, kHelp{160, 100};

// A screen with one KoMenu of three buttons; every handler call is recorded by item tag.
class MenuScreen : public engine::Layer {
public:
    bool init() override {
        if (!engine::Layer::init()) return false;
        // The layer holds the menu as its child; bar is a plain pointer for the tests and does not
        // own it.
        bar = KoMenu::node();
        addChild(bar);
        bar->addMenuItemSpriteWithFile("mm_btnRace.png", kRace, this, &MenuScreen::touched)
            ->setTag(1);
        bar->addMenuItemSpriteWithFile("mm_btnZen.png", kZen, this, &MenuScreen::touched)
            ->setTag(2);
        bar->addMenuItemSpriteWithFile("mm_btnHelp.png", kHelp, this, &MenuScreen::other)
            ->setTag(3);
        return true;
    }
    void touched(MenuItem* item) { calls.push_back(item->tag()); }
    // Adding 100 tells the two handlers apart in one list: tag 3 through other() is recorded as
    // 103.
    void other(MenuItem* item) { calls.push_back(100 + item->tag()); }

    KoMenu* bar = nullptr;
    std::vector<int> calls;
};

class KoMenuTest : public testing::Test {
protected:
    void SetUp() override {
        // Picks a silent audio driver before the sound engine is used; the last argument 0 keeps a
        // driver already set in the environment.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        engine::FileUtils::shared().setResourceDirectory(rig_.dataDir());
        // The pictures must exist before runLayer(), because MenuScreen::init() loads them by
        // name.
        for (const char* name : {"mm_btnRace", "mm_btnZen", "mm_btnHelp", "mm_btnAc"}) {
            ASSERT_TRUE(
                writePng(rig_.dataDir(), std::string(name) + ".png", 200, 80, {40, 90, 200, 255}));
        }
        ASSERT_TRUE(writePng(rig_.dataDir(), "mm_whiteStar.png", 30, 30, {255, 255, 255, 255}));
        // The 640 by 960 screen gets a design of 320 by 480. A 200 by 80 picture at scale 0.5
        // covers 100 by 40 units, so buttons 100 units apart do not overlap.
        rig_.setDesignResolution(320, 480, engine::ResolutionPolicy::FixedWidth);
        screen_ = rig_.runLayer<MenuScreen>();
        // Counts of sounds and log lines in a test start from zero, whatever the setup produced.
        engine::SoundEngine::shared()->clearRecord();
        engine::clearLog();
    }
    void TearDown() override { engine::SoundEngine::shutdown(); }

    HeadlessRig rig_{640, 960};
    MenuScreen* screen_ = nullptr;
};

TEST_F(KoMenuTest, ButtonsAreBuiltFromOnePicture) {
    KoMenu* bar = screen_->bar;
    ASSERT_EQ(bar->itemCount, 3);
    EXPECT_EQ(bar->menu->parent(), bar);
    EXPECT_EQ(bar->menu->position(), Point(0, 0));
    EXPECT_EQ(bar->menu->anchorPoint(), Point(0, 0));
    const Point positions[] = {kRace, kZen, kHelp};
    for (int i = 0; i < 3; ++i) {
        MenuItem* item = bar->items[i];
        EXPECT_EQ(item->parent(), bar->menu);
        EXPECT_EQ(item->position(), positions[i]);
        EXPECT_EQ(item->anchorPoint(), Point(0.5f, 0.5f));
        EXPECT_EQ(item->scaleX(), 0.5f);
        EXPECT_EQ(bar->targets[i], screen_);
        // The content size stays that of the picture; the 0.5 scale is applied on top of it.
        EXPECT_EQ(item->contentSize(), engine::Size(200, 80));
    }
    auto* image = dynamic_cast<engine::MenuItemImage*>(bar->items[0]);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->normalImage()->color(), (engine::Color3B{255, 255, 255}));
    // The selected and disabled states reuse the one picture and differ from the normal state by a
    // darker tint, so no further files are needed.
    EXPECT_EQ(image->selectedImage()->color(), (engine::Color3B{166, 166, 166}));
    EXPECT_EQ(image->disabledImage()->color(), (engine::Color3B{166, 166, 166}));

    // The scale is set, not multiplied: 0.4 replaces 0.5, where a product would give 0.2.
    bar->scaleAllItems(0.4f);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(bar->items[i]->scaleX(), 0.4f);
    EXPECT_EQ(bar->items[2]->scaleY(), 0.4f);
}

TEST_F(KoMenuTest, HandlerRunsAfterTheSweepAndASecondTouchIsRefused) {
    rig_.tap(kRace);
    EXPECT_EQ(engine::SoundEngine::shared()->recordCount("effect Select.mp3"), 1);
    // The hold disables the whole menu, not just the tapped button.
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(screen_->bar->items[i]->isEnabled());

    rig_.tap(kZen);  // within the hold: refused
    // The touch was handled in the tap's last frame: 3 frames have passed since.
    rig_.step(17);  // 0.333 s
    EXPECT_TRUE(screen_->calls.empty()) << "the handler ran before the sweep was over";
    rig_.step(2);  // 0.367 s
    // A single entry shows that the tap on kZen was dropped, not queued until the hold ended.
    EXPECT_EQ(screen_->calls, (std::vector<int>{1}));
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(screen_->bar->items[i]->isEnabled());
    EXPECT_EQ(engine::SoundEngine::shared()->recordCount("effect Select.mp3"), 1);

    rig_.tap(kHelp);  // the hold is over: this one counts
    rig_.stepSeconds(0.4f);
    EXPECT_EQ(screen_->calls, (std::vector<int>{1, 103}));
}

TEST_F(KoMenuTest, StarsCrossTheButtonAndRemoveThemselves) {
    MenuItem* zen = screen_->bar->items[1];
    // The stars are appended after the item's existing children, so this count is also the index
    // of the first star.
    const std::size_t before = zen->childrenCount();
    rig_.tap(kZen);
    ASSERT_EQ(zen->childrenCount(), before + 2);
    const engine::Size size = zen->contentSize();
    // The references keep the stars alive after they leave the button, so their parent can still
    // be read at the end.
    engine::RefPtr<engine::Node> first(zen->children()[before]);
    engine::RefPtr<engine::Node> second(zen->children()[before + 1]);
    EXPECT_EQ(first->scaleX(), 0.7f);
    EXPECT_EQ(second->scaleX(), 0.5f);
    EXPECT_LT(first->opacity(), 255);
    // The stars start at opposite sides and pass each other: the first moves right, the second
    // left.
    EXPECT_LT(first->position().x, second->position().x);

    rig_.step(17);  // 17 of the sweep's 18 frames: it starts on the frame after the tap
    // On a picture 200 wide the first star must be past 170 and the second below 30, so both are
    // nearly across.
    EXPECT_GT(first->position().x, 0.85f * size.width);
    EXPECT_LT(second->position().x, 0.15f * size.width);
    EXPECT_NEAR(first->position().y, 0.9f * size.height, 1e-3);
    EXPECT_GT(first->opacity(), 230);
    // The rotations have opposite signs, so the stars spin in opposite directions.
    EXPECT_GT(first->rotation(), 600.0f);
    EXPECT_LT(second->rotation(), -400.0f);
    // Frame 19 lies past the 18-frame sweep, by which time both stars must have removed
    // themselves.
    rig_.step(2);
    EXPECT_EQ(first->parent(), nullptr);
    EXPECT_EQ(second->parent(), nullptr);
    EXPECT_EQ(zen->childrenCount(), before);
}

TEST_F(KoMenuTest, OtherMenusAreNotHeld) {
    KoMenu* second = KoMenu::node();
    screen_->addChild(second);
    // This button covers y 400 to 440 at scale 0.5, clear of the first menu's buttons, so a tap
    // reaches one menu only.
    second->addMenuItemSpriteWithFile("mm_btnAc.png", {60, 420}, screen_, &MenuScreen::other)
        ->setTag(9);
    rig_.tap(kRace);
    EXPECT_TRUE(second->items[0]->isEnabled());
    // Tapped while the first menu is still held; its own menu must accept it. The wait then
    // outlasts both 0.35 s holds, and the calls arrive in tap order.
    rig_.tap({60, 420});
    rig_.stepSeconds(0.4f);
    EXPECT_EQ(screen_->calls, (std::vector<int>{1, 109}));
}

TEST_F(KoMenuTest, AFullMenuTakesNoMoreButtons) {
    KoMenu* bar = KoMenu::node();
    screen_->addChild(bar);
    for (int i = 0; i < KoMenu::kMaxItems; ++i) {
        bar->addMenuItemSpriteWithFile("mm_btnZen.png", {10, 10}, screen_, &MenuScreen::touched);
    }
    MenuItem* extra =
        bar->addMenuItemSpriteWithFile("mm_btnZen.png", {10, 10}, screen_, &MenuScreen::touched);
    // A full menu still returns an item, so callers that chain setTag() on the result, as
    // MenuScreen::init() does, keep working. The item is not counted and has no parent, so it is
    // not part of the menu.
    ASSERT_NE(extra, nullptr);
    extra->setTag(51);
    EXPECT_EQ(bar->itemCount, KoMenu::kMaxItems);
    EXPECT_EQ(bar->menu->childrenCount(), std::size_t(KoMenu::kMaxItems));
    EXPECT_EQ(extra->parent(), nullptr);
    EXPECT_EQ(engine::logCount("KoMenu: no room for the button mm_btnZen.png (at most 50)"), 1);
}

}  // namespace
