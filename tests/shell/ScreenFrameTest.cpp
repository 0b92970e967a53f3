// The design frame on windows of many shapes: the launch's design resolution, the framed
// layer's scales, centring and bars, and touch points converted into the frame.
#include <gtest/gtest.h>

#include "engine/core/Director.h"
#include "engine/core/Touch.h"
#include "shell/GameApplication.h"
#include "shell/KoBlackBorders.h"
#include "shell/LayerNoAd.h"
#include "shell/LayerWithAd.h"
#include "support/HeadlessRig.h"

namespace {

using engine::Point;
using engine::ResolutionPolicy;

// Checks how a 320 x 480 frame is fitted into windows of other shapes, using tables of worked
// cases. Each axis is stretched by at most 1.1, the space left over is split into equal margins,
// and bars cover those margins. Launching the game tests the whole path from window pixels to
// layer, while the later tests set the design resolution by hand and run a single layer. Touch
// points follow the same rule: a window point is the frame's origin plus the design point times
// the scale.
struct FrameCase {
    int widthPx, heightPx;
    float winWidth, winHeight;  // the window in design units after launch
    float scaleX, scaleY;
    // In window units, half of what the scaled frame leaves free: for a height of 569, (569 - 480
    // * 1.1) / 2 = 20.5.
    Point origin;
    // In the layer's own units, so it is the origin divided by the scale: 20.5 / 1.1 = 18.636.
    Point borderSize;  // (0, 0): no bars at all
};

// The shorter direction keeps its design length and the other is rounded up to a whole unit: 1080
// x 2400 gives 320 * 2400 / 1080 = 711.1, so 712. In the last row 330 / 320 = 1.03125 is under the
// cap, so the frame fills the window and needs no bars.
const FrameCase kFrames[] = {
    {320, 480, 320, 480, 1.0f, 1.0f, {0, 0}, {0, 0}},              // the design itself
    {640, 960, 320, 480, 1.0f, 1.0f, {0, 0}, {0, 0}},              // same proportions, doubled
    {1080, 1920, 320, 569, 1.0f, 1.1f, {0, 20.5f}, {0, 18.636f}},  // taller: Y capped at 1.1
    {1536, 2048, 360, 480, 1.1f, 1.0f, {4, 0}, {3.636f, 0}},       // wider: X capped at 1.1
    {1080, 2400, 320, 712, 1.0f, 1.1f, {0, 92}, {0, 83.636f}},     // a tall phone
    {1920, 1080, 854, 480, 1.1f, 1.0f, {251, 0}, {228.182f, 0}},   // landscape
    {330, 480, 330, 480, 1.03125f, 1.0f, {0, 0}, {0, 0}},          // a little wider: stretched
};

TEST(ScreenFrame, FitsAnyWindowWithinTenPercent) {
    for (const FrameCase& c : kFrames) {
        SCOPED_TRACE(testing::Message() << c.widthPx << "x" << c.heightPx);
        HeadlessRig rig(c.widthPx, c.heightPx);
        GameApplication app;
        ASSERT_TRUE(rig.launch(app));
        EXPECT_EQ(rig.director().winSize(), engine::Size(c.winWidth, c.winHeight));
        EXPECT_FLOAT_EQ(rig.director().contentScaleFactor(), 1.0f);
        EXPECT_DOUBLE_EQ(rig.director().animationInterval(), 1.0 / 60.0);

        auto* layer =
            HeadlessRig::findChild<FramedLayer>(rig.runningScene());  // the loading screen
        ASSERT_NE(layer, nullptr);
        EXPECT_NEAR(layer->frameScaleX, c.scaleX, 1e-5);
        EXPECT_NEAR(layer->frameScaleY, c.scaleY, 1e-5);
        EXPECT_NEAR(layer->frameOrigin.x, c.origin.x, 1e-3);
        EXPECT_NEAR(layer->frameOrigin.y, c.origin.y, 1e-3);
        // With the anchor at (0, 0) and not ignored, the layer scales from its lower left corner,
        // so its position is the frame's corner in the window.
        EXPECT_EQ(layer->position(), layer->frameOrigin);
        EXPECT_EQ(layer->anchorPoint(), Point(0, 0));
        EXPECT_FALSE(layer->isIgnoreAnchorPointForPosition());
        EXPECT_EQ(layer->scaleX(), layer->frameScaleX);
        EXPECT_EQ(layer->scaleY(), layer->frameScaleY);
        EXPECT_EQ(layer->designSize, engine::Size(320, 480));
        EXPECT_EQ(layer->screenSize, engine::Size(c.winWidth, c.winHeight));
        EXPECT_TRUE(layer->isKeypadEnabled());

        // The frame is centred: equal margins, and it never leaves the window.
        Point top = layer->actualPointFromScaledPoint({320, 480});
        EXPECT_NEAR(c.winWidth - top.x, c.origin.x, 1e-3);
        EXPECT_NEAR(c.winHeight - top.y, c.origin.y, 1e-3);

        auto* borders = HeadlessRig::findChild<KoBlackBorders>(layer);
        const bool bars = c.borderSize != Point(0, 0);
        // Without margins there must be no bars node at all, and the remaining checks, which use
        // it, are skipped.
        ASSERT_EQ(borders != nullptr, bars);
        if (!bars) continue;
        EXPECT_EQ(borders->parent(), layer);
        EXPECT_EQ(borders->zOrder(), 1999);
        EXPECT_NEAR(borders->borderSize.x, c.borderSize.x, 1e-3);
        EXPECT_NEAR(borders->borderSize.y, c.borderSize.y, 1e-3);
        // Bars reach the window's edges exactly.
        Point outer =
            layer->actualPointFromScaledPoint({-borders->borderSize.x, -borders->borderSize.y});
        EXPECT_NEAR(outer.x, 0.0f, 1e-3);
        EXPECT_NEAR(outer.y, 0.0f, 1e-3);
    }
}

TEST(ScreenFrame, LayerNoAdFitsTheSameWay) {
    HeadlessRig rig(1080, 1920);
    rig.setDesignResolution(320, 480, ResolutionPolicy::FixedWidth);
    auto* withAd = rig.runLayer<LayerWithAd>();
    // Copied out now, because running the second layer takes the first off the scene, as the last
    // check confirms.
    const Point origin = withAd->frameOrigin;
    const float scaleY = withAd->frameScaleY;
    auto* noAd = rig.runLayer<LayerNoAd>();
    EXPECT_EQ(noAd->frameOrigin, origin);
    EXPECT_EQ(noAd->frameScaleY, scaleY);
    EXPECT_NE(HeadlessRig::findChild<KoBlackBorders>(noAd), nullptr);
    EXPECT_EQ(HeadlessRig::findChild<LayerWithAd>(rig.runningScene()), nullptr);
}

// The first quad is the bottom or left bar, the second the top or right one, in the layer's units.
struct BarCase {
    Point borderSize;
    KoBlackBorders::Quad first, second;
};

// Corners start on the frame's edge, go outward, along the bar and back. Quads are compared whole,
// so this order matters. The outer edge is the frame's edge plus the margin: 480 + 18.5 = 498.5.
const BarCase kBars[] = {
    {{0, 18.5f},
     {{{0, 0}, {0, -18.5f}, {320, -18.5f}, {320, 0}}},
     {{{0, 480}, {0, 498.5f}, {320, 498.5f}, {320, 480}}}},
    {{3.5f, 0},
     {{{0, 0}, {-3.5f, 0}, {-3.5f, 480}, {0, 480}}},
     {{{320, 0}, {323.5f, 0}, {323.5f, 480}, {320, 480}}}},
    // Any horizontal margin wins: only the side bars are drawn.
    {{2, 5},
     {{{0, 0}, {-2, 0}, {-2, 480}, {0, 480}}},
     {{{320, 0}, {322, 0}, {322, 480}, {320, 480}}}},
};

TEST(ScreenFrame, BarsCoverTheMarginsOnOneAxis) {
    HeadlessRig rig(320, 480);
    for (const BarCase& c : kBars) {
        // Used without a layer, so the margins are set by hand before the bars are asked for.
        KoBlackBorders* borders = KoBlackBorders::node();
        EXPECT_EQ(borders->borderSize, Point(0, 0));
        borders->borderSize = c.borderSize;
        auto bars = borders->bars();
        EXPECT_EQ(bars[0], c.first);
        EXPECT_EQ(bars[1], c.second);
    }
}

// Records every touch it claims, as the layer sees it and in frame coordinates.
class TouchLayer : public LayerWithAd {
public:
    bool init() override {
        if (!LayerWithAd::init()) return false;
        // Comes after the base class has set up the frame, and is what lets touches reach this
        // layer.
        setTouchEnabled(true);
        return true;
    }
    bool touchBegan(engine::Touch* touch) override {
        window = touch->location();
        // Uses the frame's origin and scale, so it shows whether a real touch lands where the
        // design expects.
        design = scaledPointFromActualPoint(window);
        return true;
    }
    void keyBackClicked() override { ++backPresses; }

    // No expected point lies near -1, so a touch that never arrives fails even where 0 is
    // expected.
    Point window{-1, -1};
    Point design{-1, -1};
    int backPresses = 0;
};

struct PointCase {
    int widthPx, heightPx;
    // No launch picks the policy here, so each row names it: fixed width for the taller windows,
    // fixed height for the wider one.
    ResolutionPolicy policy;
    Point window, design;
};

// The first row gives (30 - 20.5) / 1.1 = 8.636 for y. In the fourth, x is (356 - 4) / 1.1 = 320,
// the frame's right edge.
const PointCase kPoints[] = {
    {1080, 1920, ResolutionPolicy::FixedWidth, {10, 30}, {10, 8.636f}},
    {1080, 1920, ResolutionPolicy::FixedWidth, {160, 20.5f}, {160, 0}},  // the frame's bottom
    {1536, 2048, ResolutionPolicy::FixedHeight, {4, 240}, {0, 240}},     // the frame's left
    {1536, 2048, ResolutionPolicy::FixedHeight, {356, 480}, {320, 480}},
    {640, 960, ResolutionPolicy::FixedWidth, {100, 200}, {100, 200}},
};

TEST(ScreenFrame, TouchesConvertIntoTheFrameAndBack) {
    for (const PointCase& c : kPoints) {
        SCOPED_TRACE(testing::Message() << c.widthPx << "x" << c.heightPx << " at " << c.window.x
                                        << "," << c.window.y);
        HeadlessRig rig(c.widthPx, c.heightPx);
        rig.setDesignResolution(320, 480, c.policy);
        auto* layer = rig.runLayer<TouchLayer>();
        rig.touchDown(c.window);
        rig.touchUp(c.window);
        // The touch passes through window pixels. At 1080 / 320 = 3.375 pixels per unit, half a
        // pixel is about 0.148, just inside this tolerance.
        EXPECT_NEAR(layer->window.x, c.window.x, 0.16f);
        EXPECT_NEAR(layer->window.y, c.window.y, 0.16f);
        EXPECT_NEAR(layer->design.x, c.design.x, 0.16f);
        EXPECT_NEAR(layer->design.y, c.design.y, 0.16f);

        // Converting directly involves no pixels, so the tolerance is much tighter, and the way
        // back must return the starting point.
        Point exact = layer->scaledPointFromActualPoint(c.window);
        EXPECT_NEAR(exact.x, c.design.x, 1e-3);
        EXPECT_NEAR(exact.y, c.design.y, 1e-3);
        Point back = layer->actualPointFromScaledPoint(exact);
        EXPECT_NEAR(back.x, c.window.x, 1e-3);
        EXPECT_NEAR(back.y, c.window.y, 1e-3);
    }
}

// TouchLayer itself turns on only touches, so this relies on its base class listening for keys.
// One press must count exactly once.
TEST(ScreenFrame, BackKeyReachesTheScreen) {
    HeadlessRig rig(640, 960);
    rig.setDesignResolution(320, 480, ResolutionPolicy::FixedWidth);
    auto* layer = rig.runLayer<TouchLayer>();
    rig.pressBack();
    EXPECT_EQ(layer->backPresses, 1);
}

}  // namespace
