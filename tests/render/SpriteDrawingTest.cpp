// Sprites, sheets and batches drawn on the real SDL software renderer and checked by the
// colours of regions of the canvas.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatchNode.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "render/Canvas.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

constexpr Color4B kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255}, kGreen{0, 255, 0, 255};
constexpr Color4B kWhite{255, 255, 255, 255}, kBlack{0, 0, 0, 255};

// A sheet of 64 x 64: "rot.png" (20 x 10, red left half, blue right half) stored turned
// clockwise at (2, 2); "trim.png", a green 10 x 10 trimmed out of 40 x 40 and moved by
// (5, 5), at (30, 2); "white.png", 8 x 8 white at (50, 50).
const char* kSheet = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>frames</key><dict>
  <key>rot.png</key><dict><key>frame</key><string>{{2,2},{20,10}}</string>
    <key>offset</key><string>{0,0}</string><key>rotated</key><true/>
    <key>sourceColorRect</key><string>{{0,0},{20,10}}</string>
    <key>sourceSize</key><string>{20,10}</string></dict>
  <key>trim.png</key><dict><key>frame</key><string>{{30,2},{10,10}}</string>
    <key>offset</key><string>{5,5}</string><key>rotated</key><false/>
    <key>sourceColorRect</key><string>{{20,10},{10,10}}</string>
    <key>sourceSize</key><string>{40,40}</string></dict>
  <key>white.png</key><dict><key>frame</key><string>{{50,50},{8,8}}</string>
    <key>offset</key><string>{0,0}</string><key>rotated</key><false/>
    <key>sourceSize</key><string>{8,8}</string></dict>
  <key>offSheet.png</key><dict><key>frame</key><string>{{60,60},{8,8}}</string>
    <key>offset</key><string>{0,0}</string><key>sourceSize</key><string>{8,8}</string></dict>
</dict>
<key>metadata</key><dict><key>format</key><integer>2</integer>
  <key>textureFileName</key><string>sheet.png</string></dict>
</dict></plist>)";

// Format 0 spells a frame out as separate numbers instead of one rectangle string, and this
// metadata names no picture, so the loader has to be told which one to use. `old.png` is the same
// white 8 x 8 square at (50, 50) as `white.png` in `kSheet`.
const char* kOldSheet = R"(<plist version="1.0"><dict><key>frames</key><dict>
<key>old.png</key><dict><key>x</key><real>50</real><key>y</key><real>50</real>
<key>width</key><real>8</real><key>height</key><real>8</real>
<key>offsetX</key><real>0</real><key>offsetY</key><real>0</real>
<key>originalWidth</key><integer>8</integer><key>originalHeight</key><integer>8</integer></dict>
</dict><key>metadata</key><dict><key>format</key><integer>0</integer></dict></dict></plist>)";

// Colours the sheet to match the rectangles of `kSheet`. Each range leaves out its upper end, so
// `rot.png`, 20 x 10 in the plist, fills columns 2 to 11 and rows 2 to 21 here: 10 wide and 20
// tall, because it lies turned. The rest is transparent, so a frame read from the wrong place
// shows the black canvas through it.
Color4B sheetPixel(int x, int y) {
    if (x >= 2 && x < 12 && y >= 2 && y < 12) return kRed;    // the turned picture's left half
    if (x >= 2 && x < 12 && y >= 12 && y < 22) return kBlue;  // ... and its right half
    if (x >= 30 && x < 40 && y >= 2 && y < 12) return kGreen;
    if (x >= 50 && x < 58 && y >= 50 && y < 58) return kWhite;
    return {0, 0, 0, 0};
}

// GoogleTest builds a new fixture object for each test, so the folder, the canvas and the tree
// start fresh. The log and the shared FileUtils outlive the object, which is why SetUp clears the
// one and points the other at the new folder.
class SpriteDrawing : public testing::Test {
protected:
    void SetUp() override {
        setLogToStderr(false);
        clearLog();
        FileUtils::shared().setResourceDirectory(dir.path());
        // A fatal assertion in SetUp makes GoogleTest skip the test body, so a picture that could
        // not be written is reported as that and not as a wrong colour later.
        ASSERT_TRUE(writePicture(dir.path() + "/halves.png", 40, 20,
                                 [](int x, int) { return x < 20 ? kWhite : kBlue; }));
        ASSERT_TRUE(writePicture(dir.path() + "/redBlue.png", 20, 10,
                                 [](int x, int) { return x < 10 ? kRed : kBlue; }));
        ASSERT_TRUE(writePicture(dir.path() + "/sheet.png", 64, 64, sheetPixel));
        ASSERT_TRUE(writePicture(dir.path() + "/quarters.png", 20, 20, [](int x, int y) {
            return y < 10 ? (x < 10 ? kRed : kBlue) : (x < 10 ? kGreen : kWhite);
        }));
        ASSERT_TRUE(
            writePicture(dir.path() + "/solid.png", 40, 20, [](int, int) { return kWhite; }));
        dir.write("sheet.plist", kSheet);
        dir.write("old.plist", kOldSheet);
        root = Node::create();
    }

    TempDir dir;
    Canvas canvas{200, 200};
    // Held by a RefPtr for the whole test, while the nodes the tests create are plain pointers
    // that get attached below it.
    RefPtr<Node> root;
};

}  // namespace

TEST_F(SpriteDrawing, PictureIsTintedAndFaded) {
    struct Case {
        Color3B tint;
        uint8_t opacity;
        Color4B left, right;
    };
    // The tint multiplies each channel: red leaves the white half red, but turns the blue half
    // black, since blue has no red to keep. Opacity 128 over the black canvas halves the colours,
    // so white becomes (128, 128, 128) and blue (0, 0, 128).
    const Case cases[] = {
        {{255, 255, 255}, 255, kWhite, kBlue},
        {{255, 0, 0}, 255, kRed, kBlack},
        {{255, 255, 255}, 128, {128, 128, 128, 255}, {0, 0, 128, 255}},
    };
    Sprite* sprite = Sprite::create("halves.png");
    root->addChild(sprite);
    sprite->setPosition(100, 100);  // centred: covers x 80..120, y 90..110
    EXPECT_EQ(sprite->contentSize(), Size(40, 20));
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.opacity));
        sprite->setColor(c.tint);
        sprite->setOpacity(c.opacity);
        canvas.draw(root.get());
        Pixels pixels = canvas.pixels();
        // The white half covers x 80..100 and y 90..110. The sampled square, 83..97 by 93..107,
        // stays 3 pixels inside it, so blended edge pixels do not disturb the average.
        EXPECT_TRUE(near(average(pixels, 83, 93, 14, 14), c.left));
        EXPECT_TRUE(near(average(pixels, 103, 93, 14, 14), c.right));
        EXPECT_TRUE(near(average(pixels, 60, 60, 15, 15), kBlack));
        // A strip from y 112 to 118, just above the upper edge at 110, that would catch a sprite
        // drawn too tall or too high.
        EXPECT_TRUE(near(average(pixels, 80, 112, 40, 6), kBlack));
    }
}

TEST_F(SpriteDrawing, RotatedScaledNestedChildFollowsEveryTransform) {
    Node* parent = Node::create();
    parent->setPosition(100, 100);
    parent->setRotation(90);  // clockwise: the child's +x points down the canvas
    root->addChild(parent);
    Sprite* child = Sprite::create("redBlue.png");
    child->setPosition(30, 0);
    // The scale has to act before the parent's rotation. The bar then covers x 95..105 and y
    // 50..90; stretched along the canvas's x axis instead, it would be 20 x 20 and reach into the
    // side strips checked below.
    child->setScaleX(2.0f);  // 40 x 10 along the child's own axes
    parent->addChild(child);
    canvas.draw(root.get());
    Pixels pixels = canvas.pixels();
    // Centre at (100, 70); red (the picture's left) above, blue below, 10 pixels wide.
    EXPECT_TRUE(near(average(pixels, 97, 74, 6, 12), kRed));
    EXPECT_TRUE(near(average(pixels, 97, 54, 6, 12), kBlue));
    // The empty strips on either side start 3 pixels from the bar, at x 86..92 and 108..114, and
    // the last one lies above its top end at y 90.
    EXPECT_TRUE(near(average(pixels, 86, 52, 6, 36), kBlack));
    EXPECT_TRUE(near(average(pixels, 108, 52, 6, 36), kBlack));
    EXPECT_TRUE(near(average(pixels, 95, 92, 10, 6), kBlack));
}

TEST_F(SpriteDrawing, MirroredAndTurnedPicturesKeepTheirOrientation) {
    struct Case {
        bool flipX, flipY;
        float rotation;
        Color4B topLeft, topRight, bottomLeft, bottomRight;
    };
    // Flips apply to the picture before it is turned. In the last case the flip gives blue, red
    // over white, green, and 270 degrees clockwise then brings red to the top left and green to
    // the top right. Turning first and flipping after would put white at the top left, so this row
    // pins the order down.
    const Case cases[] = {
        {false, false, 0, kRed, kBlue, kGreen, kWhite},
        {true, false, 0, kBlue, kRed, kWhite, kGreen},
        {false, true, 0, kGreen, kWhite, kRed, kBlue},
        {false, false, 90, kGreen, kRed, kWhite, kBlue},
        {false, false, 180, kWhite, kGreen, kBlue, kRed},
        {true, false, 270, kRed, kGreen, kBlue, kWhite},
    };
    Sprite* sprite = Sprite::create("quarters.png");
    sprite->setPosition(100, 100);  // covers 90..110 both ways
    root->addChild(sprite);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.flipX << c.flipY << " " << c.rotation);
        // One sprite serves all the cases, so each pass sets both flips and the angle, even to
        // their defaults; otherwise the previous case would show through.
        sprite->setFlippedX(c.flipX);
        sprite->setFlippedY(c.flipY);
        sprite->setRotation(c.rotation);
        canvas.draw(root.get());
        Pixels pixels = canvas.pixels();
        // The canvas counts y upwards, so the upper quarters are sampled at y 102 and the lower
        // ones at 92.
        EXPECT_TRUE(near(average(pixels, 92, 102, 6, 6), c.topLeft));
        EXPECT_TRUE(near(average(pixels, 102, 102, 6, 6), c.topRight));
        EXPECT_TRUE(near(average(pixels, 92, 92, 6, 6), c.bottomLeft));
        EXPECT_TRUE(near(average(pixels, 102, 92, 6, 6), c.bottomRight));
    }
}

TEST_F(SpriteDrawing, AnchorAndPositionPlaceTheContentBox) {
    Sprite* sprite = Sprite::create("redBlue.png");
    // With the anchor at the lower left corner, the position is that corner and not the centre:
    // the 20 x 10 picture covers x 10..30 and y 20..30.
    sprite->setAnchorPoint({0, 0});
    sprite->setPosition(10, 20);
    root->addChild(sprite);
    canvas.draw(root.get());
    Pixels pixels = canvas.pixels();
    EXPECT_TRUE(near(pixels.at(12, 22), kRed));  // from the lower left, y up
    EXPECT_TRUE(near(pixels.at(27, 28), kBlue));
    // The top row of the picture is 29, so row 31 must be empty. A centred anchor would leave this
    // point black too; it is the blue check at (27, 28) that rules that out.
    EXPECT_TRUE(near(pixels.at(12, 31), kBlack));
    // The copy read back has its first row at the top of the canvas.
    EXPECT_TRUE(near(pixels.data[static_cast<size_t>(199 - 22) * 200 + 12], kRed));
}

TEST_F(SpriteDrawing, SheetFramesUndoRotationAndTrimming) {
    ASSERT_TRUE(SpriteFrameCache::shared().addSpriteFramesWithFile("sheet.plist"));
    // `offSheet.png` starts at (60, 60) and is 8 wide, so it would end at 68 on a sheet of 64.
    // That frame alone is dropped and counted; the load still succeeds and the other three can be
    // used.
    EXPECT_EQ(logCount("sprite sheet sheet.plist: skipped 1 malformed frames"), 1);
    EXPECT_EQ(SpriteFrameCache::shared().spriteFrameByName("offSheet.png"), nullptr);

    Sprite* turned = Sprite::createWithSpriteFrameName("rot.png");
    // The size is that of the upright picture, although its pixels take up 10 x 20 on the sheet.
    EXPECT_EQ(turned->contentSize(), Size(20, 10));
    turned->setPosition(50, 50);  // covers x 40..60, y 45..55
    Sprite* trimmed = Sprite::createWithSpriteFrameName("trim.png");
    // Layout uses the untrimmed 40 x 40 and not the 10 x 10 that is stored. The offset (5, 5)
    // moves the stored part's centre from (150, 150) to (155, 155), which gives the square at
    // 150..160.
    EXPECT_EQ(trimmed->contentSize(), Size(40, 40));
    trimmed->setPosition(150, 150);  // box 130..170; the green square at 150..160
    Sprite* flipped = Sprite::createWithSpriteFrameName("rot.png");
    // The flip must mirror the upright picture. Mirroring the turned pixels along the sheet's x
    // axis would swap the picture's top and bottom instead, and red would stay on the left.
    flipped->setFlippedX(true);
    flipped->setPosition(50, 150);
    root->addChild(turned);
    root->addChild(trimmed);
    root->addChild(flipped);
    canvas.draw(root.get());
    Pixels pixels = canvas.pixels();
    EXPECT_TRUE(near(average(pixels, 42, 47, 6, 6), kRed));
    EXPECT_TRUE(near(average(pixels, 52, 47, 6, 6), kBlue));
    EXPECT_TRUE(near(average(pixels, 152, 152, 6, 6), kGreen));
    // Inside the content box but in the trimmed margin, so nothing may be drawn here.
    EXPECT_TRUE(near(average(pixels, 134, 134, 12, 12), kBlack));
    EXPECT_TRUE(near(average(pixels, 42, 147, 6, 6), kBlue));  // mirrored
    EXPECT_TRUE(near(average(pixels, 52, 147, 6, 6), kRed));
}

TEST_F(SpriteDrawing, OlderSheetFormatReadsTheSameFrames) {
    // The second argument supplies the picture that the old metadata does not name.
    ASSERT_TRUE(SpriteFrameCache::shared().addSpriteFramesWithFile("old.plist", "sheet.png"));
    Sprite* sprite = Sprite::createWithSpriteFrameName("old.png");
    EXPECT_EQ(sprite->contentSize(), Size(8, 8));
    sprite->setPosition(100, 100);
    root->addChild(sprite);
    canvas.draw(root.get());
    EXPECT_TRUE(near(average(canvas.pixels(), 97, 97, 6, 6), kWhite));
}

TEST_F(SpriteDrawing, BatchIsOneGeometryCallAndRunsMergeAcrossTheTree) {
    ASSERT_TRUE(SpriteFrameCache::shared().addSpriteFramesWithFile("sheet.plist"));
    SpriteBatchNode* batch = SpriteBatchNode::create("sheet.png", 64);
    root->addChild(batch);
    for (int i = 0; i < 64; ++i) {
        // Two different frames alternate, but both lie on `sheet.png`, so the change of frame must
        // not cost another draw call.
        Sprite* gem = Sprite::createWithSpriteFrameName(i % 2 ? "trim.png" : "white.png");
        gem->setPosition(10 + (i % 8) * 24, 10 + (i / 8) * 24);
        gem->setRotation(static_cast<float>(i * 7));
        // The z orders 0, 1 and 2 mix the children, so the drawing order differs from the order of
        // adding, and the batch still has to come out as one call.
        batch->addChild(gem, i % 3);
    }
    canvas.draw(root.get());
    EXPECT_EQ(canvas.renderer().drawCallCount(), 1);
    // The first gem is `white.png` at (10, 10) with no rotation. It covers 6..14 both ways, and
    // its neighbours 24 pixels away do not reach the sample.
    EXPECT_TRUE(near(average(canvas.pixels(), 8, 8, 4, 4), kWhite));

    // Another batch of the same picture joins the run; a different picture between splits it.
    SpriteBatchNode* second = SpriteBatchNode::create("sheet.png");
    second->addChild(Sprite::createWithSpriteFrameName("white.png"));
    root->addChild(second);
    canvas.draw(root.get());
    // Still 1 after a second draw, so the count is for the latest frame and does not add up over
    // frames.
    EXPECT_EQ(canvas.renderer().drawCallCount(), 1);
    root->addChild(Sprite::create("redBlue.png"));
    root->addChild(Sprite::createWithSpriteFrameName("white.png"));
    canvas.draw(root.get());
    // Sheet, `redBlue.png`, sheet again. The last sprite uses the first run's picture, but joining
    // it to that run would draw it before `redBlue.png` and break the painting order.
    EXPECT_EQ(canvas.renderer().drawCallCount(), 3);
    EXPECT_EQ(logCount("splits the batch"), 0);
}

TEST_F(SpriteDrawing, AdditiveSpritesAddUpWhereTheyOverlap) {
    for (float x : {100.0f, 120.0f}) {  // covering x 80..120 and 100..140
        Sprite* sprite = Sprite::create("solid.png");
        // White tinted to a red of 100 keeps the sum of two at 200, below 255, so the overlap is
        // not clipped and the exact sum can be checked.
        sprite->setColor({100, 0, 0});
        sprite->setBlendMode(BlendMode::Additive);
        sprite->setPosition(x, 100);
        root->addChild(sprite);
    }
    canvas.draw(root.get());
    Pixels pixels = canvas.pixels();
    EXPECT_TRUE(near(average(pixels, 82, 95, 6, 10), {100, 0, 0, 255}));
    // The sprites share x 100..120. Normal blending would leave 100 here, because the upper sprite
    // would simply replace the lower one.
    EXPECT_TRUE(near(average(pixels, 104, 95, 12, 10), {200, 0, 0, 255}));
}

TEST_F(SpriteDrawing, CascadedOpacityAndColourReachChildren) {
    Node* parent = Node::create();
    parent->setCascadeOpacityEnabled(true);
    parent->setCascadeColorEnabled(true);
    root->addChild(parent);
    Sprite* sprite = Sprite::create("halves.png");
    sprite->setPosition(100, 100);
    parent->addChild(sprite);
    // These are set after the child was added, so they have to reach a child already in the tree.
    // White times (0, 255, 255) at opacity 128 gives (0, 128, 128); the sprite's own colour and
    // opacity are left alone.
    parent->setOpacity(128);
    parent->setColor({0, 255, 255});
    canvas.draw(root.get());
    EXPECT_TRUE(near(average(canvas.pixels(), 83, 93, 14, 14), {0, 128, 128, 255}));
}

TEST_F(SpriteDrawing, UnchangedFrameIsNotSentAgain) {
    Sprite* sprite = Sprite::create("halves.png");
    sprite->setPosition(100, 100);
    root->addChild(sprite);
    // The result of draw() tells whether a frame was sent. The first one has nothing to compare
    // with and goes out; an identical second one does not.
    EXPECT_TRUE(canvas.draw(root.get()));
    EXPECT_FALSE(canvas.draw(root.get()));
    // One pixel of movement is enough to count as a change, and the draw after it must settle to
    // false again.
    sprite->setPosition(101, 100);
    EXPECT_TRUE(canvas.draw(root.get()));
    EXPECT_FALSE(canvas.draw(root.get()));
    sprite->setOpacity(200);
    EXPECT_TRUE(canvas.draw(root.get()));
    canvas.renderer().invalidate();  // the window was uncovered
    EXPECT_TRUE(canvas.draw(root.get()));
    sprite->setVisible(false);
    // A hidden sprite adds nothing to the new frame, yet the frame must be sent, or its old pixels
    // would stay on the canvas.
    EXPECT_TRUE(canvas.draw(root.get()));
    EXPECT_TRUE(near(average(canvas.pixels(), 83, 93, 14, 14), kBlack));
}

TEST_F(SpriteDrawing, PartialRedrawLeavesWhatAFullRedrawWould) {
    Sprite* still = Sprite::create("halves.png");
    still->setPosition(100, 100);
    root->addChild(still);
    Sprite* twin = Sprite::create("halves.png");  // drawn in the same run as `still`
    twin->setPosition(160, 160);
    root->addChild(twin);
    Sprite* mover = Sprite::create("quarters.png");
    mover->setPosition(90, 95);  // overlaps the still sprite
    // Additive blending makes a careless partial redraw visible: painting the mover again over
    // pixels that were not restored first would brighten them.
    mover->setBlendMode(BlendMode::Additive);
    root->addChild(mover);
    struct Change {
        const char* what;
        std::function<void()> apply;
        int areas;  // redrawn apart; 0: all of the canvas again
    };
    // The changes build on one another, so their order matters. "move far" starts from the turned
    // and enlarged sprite, and "hide the twin" leaves `still` in the run, so the number of runs
    // stays the same until the mover itself goes.
    const Change changes[] = {
        {"move", [&] { mover->setPosition(96, 99); }, 1},
        {"rotate", [&] { mover->setRotation(33); }, 1},
        {"fade", [&] { mover->setOpacity(90); }, 1},
        {"grow", [&] { mover->setScale(2.5f); }, 1},
        {"move far", [&] { mover->setPosition(30, 20); }, 2},  // where it was, where it is
        {"two apart",
         [&] {
             // Both setters run between the same two draws; the sprites are far apart by now, so
             // two areas are expected and not one box around both.
             mover->setOpacity(200);
             twin->setColor({255, 200, 100});
         },
         2},
        {"hide the twin", [&] { twin->setVisible(false); }, 1},  // its run is redrawn
        {"hide", [&] { mover->setVisible(false); }, 0},          // one run fewer: all again
    };
    // Gives the first change a finished frame to be compared with. Later passes start from the
    // full redraw at the end of the pass before.
    canvas.draw(root.get());
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        change.apply();
        ASSERT_TRUE(canvas.draw(root.get()));
        // Must be read before the full redraw below, which replaces what the renderer reports
        // about its last frame.
        EXPECT_EQ(canvas.renderer().redrewAll(), change.areas == 0);
        if (change.areas > 0) {
            EXPECT_EQ(canvas.renderer().changedAreas().size(), change.areas);
        }
        Pixels drawn = canvas.pixels();
        canvas.renderer().invalidate();
        canvas.draw(root.get());
        // Compared exactly and not with near(): the same tree drawn by the same renderer must give
        // the same bytes, and a tolerance could hide a seam at the edge of an area.
        EXPECT_TRUE(drawn.data == canvas.pixels().data);
    }
}

TEST_F(SpriteDrawing, ShapesComingAndGoingRedrawOnlyWhereTheyAre) {
    // One run of sprites in three corners, as particles are: one that goes, comes back or is
    // born redraws its own place alone, and the canvas is what a full redraw leaves.
    auto corner = [&](float x, float y) {
        Sprite* sprite = Sprite::create("halves.png");
        sprite->setPosition(x, y);
        root->addChild(sprite);
        return sprite;
    };
    corner(30, 20);
    // Kept so that it can be hidden and shown. The two others share its picture and stay visible,
    // so the run remains when this one goes, unlike the hidden mover in the test above.
    Sprite* middle = corner(100, 100);
    corner(170, 180);
    canvas.draw(root.get());
    // "back" relies on "gone" having run first. "born" adds a fourth sprite at (100, 40), clear of
    // the others.
    const struct {
        const char* what;
        std::function<void()> apply;
    } changes[] = {
        {"gone", [&] { middle->setVisible(false); }},
        {"back", [&] { middle->setVisible(true); }},
        {"born", [&] { corner(100, 40); }},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.what);
        change.apply();
        ASSERT_TRUE(canvas.draw(root.get()));
        // Fatal, because the next line dereferences begin(), which an empty set of areas would not
        // allow.
        ASSERT_EQ(canvas.renderer().changedAreas().size(), 1);
        const PixelRect area = *canvas.renderer().changedAreas().begin();
        // A box around the whole run would span 10..190 both ways, 180 x 180, so these limits
        // prove that only the one sprite's place was redrawn.
        EXPECT_LE(area.w, 44);  // the sprite's 40 x 20 and a pixel or two around it
        EXPECT_LE(area.h, 24);
        Pixels drawn = canvas.pixels();
        canvas.renderer().invalidate();
        canvas.draw(root.get());
        EXPECT_TRUE(drawn.data == canvas.pixels().data);
    }
}

TEST_F(SpriteDrawing, PictureFromTheWritableDirectoryLoadsAsJpeg) {
    TempDir writable;
    FileUtils::shared().setWritableDirectory(writable.path());
    std::string path = FileUtils::shared().writableDirectory() + "/1234.jpg";
    ASSERT_TRUE(writePicture(
        path, 30, 30,
        [](int, int) {
            return Color4B{200, 40, 40, 255};
        },
        true));
    Sprite* picture = Sprite::create(path);
    EXPECT_EQ(picture->contentSize(), Size(30, 30));
    picture->setPosition(100, 100);
    root->addChild(picture);
    canvas.draw(root.get());
    // JPEG is lossy, so the colour may come back slightly off; the wider tolerance of 20 allows
    // for that.
    EXPECT_TRUE(near(average(canvas.pixels(), 92, 92, 16, 16), {200, 40, 40, 255}, 20));
    EXPECT_EQ(logLines().size(), 0u);
}

TEST_F(SpriteDrawing, MissingPicturesLogOnceAndDrawNothing) {
    // Creating a sprite from a missing picture still gives a usable object, of size zero and with
    // an empty texture, so callers need not test for null.
    Sprite* first = Sprite::create("nope.png");
    Sprite* second = Sprite::create("nope.png");
    Sprite* framed = Sprite::createWithSpriteFrameName("nope-frame.png");
    // Made only for its side effect: the same missing name asked for again must not add a second
    // log line.
    Sprite::createWithSpriteFrameName("nope-frame.png");
    dir.write("broken.png", "not a picture");
    Sprite* broken = Sprite::create("broken.png");
    for (Sprite* s : {first, second, framed, broken}) {
        EXPECT_EQ(s->contentSize(), Size());
        EXPECT_TRUE(s->texture()->empty());
        s->setPosition(100, 100);
        root->addChild(s);
    }
    EXPECT_EQ(logCount("missing resource: nope.png"), 1);
    EXPECT_EQ(logCount("missing sprite frame: nope-frame.png"), 1);
    EXPECT_EQ(logCount("missing resource: broken.png (not a picture"), 1);
    // Six failed requests, counting the repeats, leave three lines: one each for the picture, the
    // frame and the undecodable file.
    EXPECT_EQ(logLines().size(), 3u);
    EXPECT_EQ(TextureCache::shared().get("nope.png"), TextureCache::shared().emptyTexture());
    canvas.draw(root.get());
    // All four sprites are in the tree, but empty textures produce no geometry, so not even an
    // empty call is made.
    EXPECT_EQ(canvas.renderer().drawCallCount(), 0);
    EXPECT_TRUE(near(average(canvas.pixels(), 0, 0, 200, 200), kBlack, 0));

    // A sheet that is missing, malformed or names a picture outside its folder reads nothing.
    dir.write("bad.plist", "<plist><dict><key>frames</key>");
    dir.write("escape.plist", R"(<plist><dict><key>frames</key><dict/><key>metadata</key>
        <dict><key>format</key><integer>2</integer><key>textureFileName</key>
        <string>../x.png</string></dict></dict></plist>)");
    // Forgets the three lines checked above, so the count at the end covers the sheets alone, one
    // line for each refusal.
    clearLog();
    EXPECT_FALSE(SpriteFrameCache::shared().addSpriteFramesWithFile("none.plist"));
    EXPECT_FALSE(SpriteFrameCache::shared().addSpriteFramesWithFile("bad.plist"));
    EXPECT_FALSE(SpriteFrameCache::shared().addSpriteFramesWithFile("escape.plist"));
    EXPECT_EQ(logLines().size(), 3u);
}
