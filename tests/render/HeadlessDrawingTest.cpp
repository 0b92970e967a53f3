// The headless backend's canvas: design units map onto canvas pixels through the director,
// clips take canvas pixels, screenshots come out as PNG files; and the window's letterbox
// maps mouse positions into canvas pixels.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include "engine/backend/SdlBackend.h"
#include "engine/render/ClipNode.h"
#include "engine/render/DrawNode.h"
#include "render/Canvas.h"
#include "support/HeadlessRig.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

DrawNode* square(float x, float y, float size, Color4F colour) {
    DrawNode* shape = DrawNode::create();
    shape->drawSolidRect({x, y}, {x + size, y + size}, colour);
    return shape;
}

}  // namespace

TEST(HeadlessDrawing, DesignFrameAndClipLandOnCanvasPixels) {
    HeadlessRig rig(640, 960);
    rig.setDesignResolution(320, 480, ResolutionPolicy::FixedWidth);
    Scene* scene = Scene::create();
    // A board-sized clip: design (0, 82)..(320, 402) is canvas (0, 164)..(640, 804).
    ClipNode* board = ClipNode::create();
    board->setClipRect(0, 164, 640, 640);
    board->addChild(square(0, 0, 480, {1, 1, 1, 1}));
    scene->addChild(board);
    scene->addChild(square(10, 10, 20, {1, 0, 0, 1}));  // design 10..30: canvas 20..60
    rig.runScene(scene);
    Pixels pixels = rig.backend().screenshot();
    ASSERT_EQ(pixels.width, 640);
    ASSERT_EQ(pixels.height, 960);
    EXPECT_TRUE(near(pixels.at(320, 170), {255, 255, 255, 255}));
    EXPECT_TRUE(near(pixels.at(320, 160), {0, 0, 0, 255}));
    EXPECT_TRUE(near(pixels.at(320, 800), {255, 255, 255, 255}));
    EXPECT_TRUE(near(pixels.at(320, 808), {0, 0, 0, 255}));
    EXPECT_TRUE(near(pixels.at(22, 22), {255, 0, 0, 255}));
    EXPECT_TRUE(near(pixels.at(62, 22), {0, 0, 0, 255}));
    EXPECT_EQ(rig.backend().renderer().drawCallCount(), 2);  // the clip splits the fills
}

TEST(HeadlessDrawing, ExecutableWritesTheLastFrameAsPng) {
    TempDir dir;
    std::string shot = dir.path() + "/shot.png";
    std::string command = std::string(LUMORA_BINARY_DIR "/lumora") +
                          " --headless --size 200x300 --frames 3 --probe still --data-dir " +
                          dir.path() + " --screenshot " + shot + " > /dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    SDL_Surface* picture = IMG_Load(shot.c_str());
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->w, 200);
    EXPECT_EQ(picture->h, 300);
    SDL_FreeSurface(picture);
}

TEST(Letterbox, MousePositionsMapIntoTheCanvasAndBarsAreDropped) {
    struct Case {
        int windowW, windowH;
        float mouseX, mouseY;
        bool inside;
        float canvasX, canvasY;  // top-left origin, as the input queue takes them
    };
    const Case cases[] = {
        {640, 960, 10, 20, true, 10, 20},       // canvas and window alike
        {320, 480, 160, 240, true, 320, 480},   // half size: twice the pixels
        {1080, 960, 540, 480, true, 320, 480},  // side bars of 220 pixels
        {1080, 960, 100, 480, false, 0, 480},   // in the left bar: dropped (clamped for drags)
        {1080, 960, 1000, 10, false, 639, 10},
        {640, 1920, 320, 200, false, 320, 0},  // top bar of 480 pixels
        {640, 1920, 320, 481, true, 320, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.windowW << "x" << c.windowH << " at " << c.mouseX << "," << c.mouseY);
        Letterbox box = Letterbox::fit(c.windowW, c.windowH, 640, 960);
        Point canvas;
        EXPECT_EQ(box.toCanvas(c.mouseX, c.mouseY, 640, 960, canvas), c.inside);
        EXPECT_NEAR(canvas.x, c.canvasX, 0.01f);
        EXPECT_NEAR(canvas.y, c.canvasY, 0.01f);
    }
}
