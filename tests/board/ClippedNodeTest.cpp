/*
 * Checks that a board-sized node limits drawing to its own square at several window shapes. The
 * first test sets anchor, size and position on a node and compares the clip rectangle it works out
 * with figures in window pixels. The second draws through a software renderer into a memory
 * surface and reads pixels back on both sides of the clip's edges. Each test builds its own rig,
 * since the node's scale and origin come from the window size.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "board/ClippedNode.h"
#include "engine/core/Director.h"
#include "engine/render/DrawNode.h"
#include "engine/render/Renderer.h"
#include "support/HeadlessRig.h"

TEST(ClippedNode, ClipsToTheBoardSquareInWindowPixels) {
    const struct {
        int widthPx, heightPx;
        float scaleX, scaleY, originX, originY;
        ClippedNode::ScissorRect clip;
    } cases[] = {
        {320, 480, 1.0f, 1.0f, 0.0f, 0.0f, {0, 82, 320, 320}},
        {640, 960, 2.0f, 2.0f, 0.0f, 0.0f, {0, 164, 640, 640}},
        // Wider than the frame: the x scale is cut to 10 % above the y scale.
        {768, 1024, 2.3466667f, 2.1333333f, 8.5333f, 0.0f, {8, 174, 750, 682}},
        // Taller: the y scale is cut to 10 % above the x scale.
        {1080, 1920, 3.375f, 3.7125f, 0.0f, 69.0f, {0, 373, 1080, 1188}},
    };
    // With the anchor in the middle, a 320 square at y 242 starts at 242 - 160 = 82. The clip is
    // origin plus offset times scale, cut to whole pixels: in the last case 69 + 82 x 3.7125 =
    // 373.4 gives 373.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.widthPx << "x" << c.heightPx);
        HeadlessRig rig(c.widthPx, c.heightPx);
        ClippedNode* node = engine::create<ClippedNode>();
        EXPECT_NEAR(node->pixelScaleX, c.scaleX, 1e-4);
        EXPECT_NEAR(node->pixelScaleY, c.scaleY, 1e-4);
        EXPECT_NEAR(node->pixelOrigin.x, c.originX, 1e-3);
        EXPECT_NEAR(node->pixelOrigin.y, c.originY, 1e-3);
        // The board's order: anchor and size first, the position last.
        node->setAnchorPoint(engine::Point(0.5f, 0.5f));
        node->setContentSize(engine::Size(320, 320));
        node->setPosition(engine::Point(160, 242));
        EXPECT_EQ(node->scissorRect, c.clip);

        const engine::Point design(100, 200);
        const engine::Point back =
            node->scaledPointFromActualPoint(node->actualPointFromScaledPoint(design));
        EXPECT_NEAR(back.x, design.x, 1e-3);
        EXPECT_NEAR(back.y, design.y, 1e-3);
    }
}

TEST(ClippedNode, DrawsItsChildrenOnlyInsideTheClip) {
    HeadlessRig rig(640, 960);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 640, 960, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(sdl, nullptr);
    {
        // The inner block ends the renderer's life before the SDL renderer it was given is
        // destroyed below.
        engine::Renderer renderer(sdl, 640, 960);
        renderer.setViewTransform(engine::AffineTransform{2, 0, 0, 2, 0, 0});
        ClippedNode* board = engine::create<ClippedNode>();
        board->setAnchorPoint(engine::Point(0.5f, 0.5f));
        board->setContentSize(engine::Size(320, 320));
        board->setPosition(engine::Point(160, 242));
        engine::DrawNode* fill = engine::DrawNode::create();  // the whole design frame
        fill->drawSolidRect(engine::Point(0, 0), engine::Point(320, 480),
                            engine::Color4F{1, 0, 0, 1});
        fill->setPosition(engine::Point(0, -82));  // back to the frame's corner
        board->addChild(fill);

        renderer.beginFrame();
        board->visit(renderer, engine::AffineTransform::identity());
        renderer.endFrame();
        const engine::Pixels pixels = renderer.readPixels();
        // At scale 2 the clip covers rows 82 x 2 = 164 up to, but not including, (82 + 320) x 2 =
        // 804, so the probes sit on the last row outside and the first inside at each edge.
        const struct {
            int x, y;
            bool filled;
        } probes[] = {{320, 163, false}, {320, 164, true},  {0, 400, true},
                      {639, 803, true},  {320, 804, false}, {320, 950, false}};
        for (const auto& p : probes) {
            SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
            EXPECT_EQ(pixels.at(p.x, p.y).r == 255, p.filled);
        }

        board->setVisible(false);  // an invisible board draws nothing at all
        renderer.beginFrame();
        board->visit(renderer, engine::AffineTransform::identity());
        EXPECT_EQ(renderer.recordedRunCount(), 0);
        renderer.endFrame();
    }
    // The software renderer draws into the surface, so it goes first.
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
}
