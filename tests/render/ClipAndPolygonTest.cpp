// The scissor clip and filled polygons on the real SDL software renderer.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/ClipNode.h"
#include "engine/render/DrawNode.h"
#include "render/Canvas.h"

using namespace engine;

namespace {

constexpr Color4B kWhite{255, 255, 255, 255}, kBlack{0, 0, 0, 255}, kRed{255, 0, 0, 255};

DrawNode* fullCanvas(float width, float height, Color4F colour) {
    DrawNode* fill = DrawNode::create();
    fill->drawSolidRect({0, 0}, {width, height}, colour);
    return fill;
}

/// Adds a clip to `root`, and inside it a second clip when `iw` > 0; answers the innermost.
Node* addClips(Node* root, int x, int y, int w, int h, int ix, int iy, int iw, int ih) {
    ClipNode* clip = ClipNode::create();
    clip->setClipRect(x, y, w, h);
    root->addChild(clip);
    if (iw <= 0) return clip;
    ClipNode* inner = ClipNode::create();
    inner->setClipRect(ix, iy, iw, ih);
    clip->addChild(inner);
    return inner;
}

}  // namespace

TEST(ClipDrawing, ChildrenAreCutToTheCanvasRectangle) {
    struct Case {
        int x, y, w, h;          // outer clip, canvas pixels from the lower left
        int ix, iy, iw, ih;      // inner clip (w 0: none)
        int insideX, insideY;    // a point that stays white
        int outsideX, outsideY;  // a point that must stay black
    };
    const Case cases[] = {
        {50, 60, 40, 30, 0, 0, 0, 0, 55, 65, 45, 65},       // left of the clip
        {50, 60, 40, 30, 0, 0, 0, 0, 85, 85, 85, 95},       // above it: y counts upward
        {50, 60, 40, 30, 70, 0, 100, 200, 75, 70, 60, 70},  // nested clips intersect
        {0, 150, 200, 50, 0, 0, 0, 0, 100, 190, 100, 140},  // a strip at the top
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " " << c.ix);
        Canvas canvas(200, 200);
        RefPtr<Node> root = Node::create();
        Node* parent = addClips(root.get(), c.x, c.y, c.w, c.h, c.ix, c.iy, c.iw, c.ih);
        parent->addChild(fullCanvas(200, 200, {1, 1, 1, 1}));
        root->addChild(fullCanvas(10, 10, {1, 0, 0, 1}));  // after the clip: not clipped
        canvas.draw(root.get());
        Pixels pixels = canvas.pixels();
        EXPECT_TRUE(near(pixels.at(c.insideX, c.insideY), kWhite));
        EXPECT_TRUE(near(pixels.at(c.outsideX, c.outsideY), kBlack));
        EXPECT_TRUE(near(pixels.at(5, 5), kRed));
    }
}

TEST(ClipDrawing, EmptyOrDisjointClipDrawsNothing) {
    // SDL reads an empty clip rectangle as "no clip"; the renderer must not let it through.
    struct Case {
        int x, y, w, h, ix, iy, iw, ih;
    };
    for (Case c : {Case{50, 50, 0, 30, 0, 0, 0, 0}, Case{10, 10, 20, 20, 100, 100, 20, 20},
                   Case{-50, -50, 20, 20, 0, 0, 0, 0}}) {
        Canvas canvas(200, 200);
        RefPtr<Node> root = Node::create();
        Node* parent = addClips(root.get(), c.x, c.y, c.w, c.h, c.ix, c.iy, c.iw, c.ih);
        parent->addChild(fullCanvas(200, 200, {1, 1, 1, 1}));
        canvas.draw(root.get());
        EXPECT_EQ(inkShare(canvas.pixels(), 0, 0, 200, 200), 0.0f);
    }
}

TEST(ClipDrawing, ClearedClipDrawsEverything) {
    Canvas canvas(100, 100);
    RefPtr<Node> root = Node::create();
    ClipNode* clip = ClipNode::create();
    clip->setClipRect(0, 0, 10, 10);
    clip->clearClipRect();
    clip->addChild(fullCanvas(100, 100, {1, 1, 1, 1}));
    root->addChild(clip);
    canvas.draw(root.get());
    EXPECT_EQ(inkShare(canvas.pixels(), 0, 0, 100, 100), 1.0f);
}

TEST(PolygonDrawing, ConvexPolygonsFillInTheirNodeSpace) {
    Canvas canvas(200, 200);
    RefPtr<Node> root = Node::create();
    DrawNode* shapes = DrawNode::create();
    Point triangle[3] = {{0, 0}, {40, 0}, {0, 40}};  // lower-left half of a square
    shapes->drawPolygon(triangle, 3, {0, 1, 0, 1});
    Point clockwise[4] = {{100, 100}, {100, 140}, {140, 140}, {140, 100}};
    shapes->drawPolygon(clockwise, 4, {1, 1, 1, 0.5f});
    shapes->setPosition(10, 10);
    root->addChild(shapes);
    canvas.draw(root.get());
    Pixels pixels = canvas.pixels();
    EXPECT_TRUE(near(pixels.at(15, 15), {0, 255, 0, 255}));
    EXPECT_TRUE(near(pixels.at(45, 45), kBlack));                  // beyond the diagonal
    EXPECT_TRUE(near(pixels.at(130, 130), {128, 128, 128, 255}));  // half-transparent white
    EXPECT_EQ(canvas.renderer().drawCallCount(), 1);

    shapes->clear();
    canvas.draw(root.get());
    EXPECT_EQ(inkShare(canvas.pixels(), 0, 0, 200, 200), 0.0f);
}

// The screen frame of a 1080 x 1920 window: the 320 x 480 design frame is scaled by
// (3.375, 3.7125) and centred, and the margins above and below are covered by two opaque
// black bars drawn in the frame's own coordinates, above everything else.
TEST(PolygonDrawing, LetterboxBarsOfATallWindowAreBlack) {
    const float scaleX = 1080.0f / 320.0f, scaleY = scaleX * 1.1f;
    const float originY = (1920.0f - 480.0f * scaleY) * 0.5f;  // about 69 pixels
    const float barHeight = originY / scaleY;                  // about 18.6 design units
    Canvas canvas(1080, 1920);
    RefPtr<Node> root = Node::create();
    root->addChild(fullCanvas(1080, 1920, {1, 0, 0, 1}), -1);  // something under the bars
    Node* layer = Node::create();
    layer->setScaleX(scaleX);
    layer->setScaleY(scaleY);
    layer->setPosition(0, originY);
    root->addChild(layer);
    layer->addChild(fullCanvas(320, 480, {1, 1, 1, 1}));
    DrawNode* bars = DrawNode::create();
    Point bottom[4] = {{0, 0}, {0, -barHeight}, {320, -barHeight}, {320, 0}};
    Point top[4] = {{0, 480}, {0, 480 + barHeight}, {320, 480 + barHeight}, {320, 480}};
    bars->drawPolygon(bottom, 4, {0, 0, 0, 1});
    bars->drawPolygon(top, 4, {0, 0, 0, 1});
    layer->addChild(bars, 1999);
    layer->addChild(fullCanvas(320, 600, {0, 0, 1, 1}), 5);  // spills into the margins
    canvas.draw(root.get());
    Pixels pixels = canvas.pixels();
    EXPECT_EQ(inkShare(pixels, 0, 0, 1080, 68), 0.0f);
    EXPECT_EQ(inkShare(pixels, 0, 1920 - 68, 1080, 68), 0.0f);
    EXPECT_TRUE(near(average(pixels, 0, 71, 1080, 1778), {0, 0, 255, 255}));
}
