// The bars on the real software renderer: a backdrop that spills past the frame is covered in
// black in the margins and shows inside the frame.
#include <gtest/gtest.h>

#include "engine/render/DrawNode.h"
#include "shell/LayerWithAd.h"
#include "support/HeadlessRig.h"

namespace {

struct DrawCase {
    int widthPx, heightPx;
    engine::ResolutionPolicy policy;
    int marginPx;       // the bars' thickness in pixels, rounded down
    bool topAndBottom;  // bars above and below, else left and right
};

const DrawCase kDraws[] = {
    {1080, 1920, engine::ResolutionPolicy::FixedWidth, 69, true},    // 20.5 units x 3.375
    {1536, 2048, engine::ResolutionPolicy::FixedHeight, 17, false},  // 4 units x 4.267
};

bool isBlack(engine::Color4B c) {
    return c.r == 0 && c.g == 0 && c.b == 0 && c.a == 255;
}

TEST(BlackBorders, MarginsAreBlackAndTheFrameIsNot) {
    for (const DrawCase& c : kDraws) {
        SCOPED_TRACE(testing::Message() << c.widthPx << "x" << c.heightPx);
        HeadlessRig rig(c.widthPx, c.heightPx);
        rig.setDesignResolution(320, 480, c.policy);
        auto* layer = rig.runLayer<LayerWithAd>();
        engine::DrawNode* backdrop = engine::DrawNode::create();
        backdrop->drawSolidRect({-100, -100}, {420, 580}, engine::Color4F{1, 1, 1, 1});
        layer->addChild(backdrop);
        rig.step();

        engine::Pixels pixels = rig.backend().screenshot();
        ASSERT_EQ(pixels.width, c.widthPx);
        ASSERT_EQ(pixels.height, c.heightPx);
        const int w = pixels.width, h = pixels.height, m = c.marginPx;
        // Just inside each margin and just inside the frame, along the margin's whole length.
        for (int t = 0; t <= 10; ++t) {
            const int along = (c.topAndBottom ? w - 1 : h - 1) * t / 10;
            auto at = [&](int across, bool far) {
                int a = far ? (c.topAndBottom ? h : w) - 1 - across : across;
                return c.topAndBottom ? pixels.at(along, a) : pixels.at(a, along);
            };
            for (bool far : {false, true}) {
                EXPECT_TRUE(isBlack(at(0, far))) << "edge, t=" << t;
                EXPECT_TRUE(isBlack(at(m - 1, far))) << "margin, t=" << t;
                EXPECT_FALSE(isBlack(at(m + 2, far))) << "frame, t=" << t;
            }
        }
        EXPECT_FALSE(isBlack(pixels.at(w / 2, h / 2)));
    }
}

}  // namespace
