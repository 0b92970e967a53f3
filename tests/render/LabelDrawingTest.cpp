// Bitmap-font and system-font labels drawn on the real SDL software renderer. System-font
// labels are checked only by their ink inside and outside their box (glyphs differ between
// font versions).
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/LabelTTF.h"
#include "render/Canvas.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

// Glyphs: 'A' a 10 x 12 block advancing 12, 'B' an 8 x 12 block advancing 10, space 6; the
// pair "AB" is kerned by -2. Lines are 16 high; glyph tops sit on the line's top.
const char* kFont =
    "info face=\"Test Blocks\" size=16\n"
    "common lineHeight=16 base=12 scaleW=32 scaleH=16 pages=1\n"
    "page id=0 file=\"blocks.png\"\n"
    "chars count=3\n"
    "char id=65 x=0 y=0 width=10 height=12 xoffset=0 yoffset=0 xadvance=12 page=0\n"
    "char id=66 x=10 y=0 width=8 height=12 xoffset=0 yoffset=0 xadvance=10 page=0\n"
    "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=6 page=0\n"
    "kernings count=1\n"
    "kerning first=65 second=66 amount=-2\n";

// Each test gets a fresh fixture, and so its own folder, canvas and node tree. The font is written
// as real files, so labels load it by name through the resource search.
class LabelDrawing : public testing::Test {
protected:
    void SetUp() override {
        setLogToStderr(false);
        clearLog();
        FileUtils::shared().setResourceDirectory(dir.path());
        // White ink fills x 0..18 and y 0..12, exactly the cells of 'A' and 'B' side by side; the
        // rest is transparent. White lets a tint show as the pure colour. If writing fails, the
        // assertion ends the setup and the test body does not run.
        ASSERT_TRUE(writePicture(dir.path() + "/blocks.png", 32, 16, [](int x, int y) {
            return x < 18 && y < 12 ? Color4B{255, 255, 255, 255} : Color4B{0, 0, 0, 0};
        }));
        dir.write("blocks.fnt", kFont);
        root = Node::create();
    }

    // With the anchor at the lower left, the label's box starts at (20, 20) and grows right and
    // up; the pixel positions in the bitmap tests count from there.
    LabelBMFont* place(LabelBMFont* label) {
        label->setAnchorPoint({0, 0});
        label->setPosition(20, 20);
        root->addChild(label);
        return label;
    }

    TempDir dir;
    Canvas canvas{200, 200};
    // Declared last, so its reference is dropped before the canvas and the folder are destroyed.
    RefPtr<Node> root;
};

}  // namespace

TEST_F(LabelDrawing, BitmapLabelKernsAndTints) {
    LabelBMFont* label = place(LabelBMFont::create("AB", "blocks.fnt"));
    EXPECT_EQ(label->contentSize(), Size(20, 16));  // 12 - 2 + 10
    label->setColor({255, 0, 0});
    canvas.draw(root.get());
    Pixels pixels = canvas.pixels();
    // Ink from x 20 to 38 and y 24 to 36; the kerning closes the gap at x 30..32.
    EXPECT_TRUE(near(average(pixels, 21, 25, 16, 10), {255, 0, 0, 255}));
    EXPECT_TRUE(near(average(pixels, 30, 25, 2, 10), {255, 0, 0, 255}));
    EXPECT_TRUE(near(average(pixels, 39, 20, 6, 16), {0, 0, 0, 255}));
    // A 12-high glyph at the top of a 16-high line leaves the lowest 4 rows, y 20..24, without
    // ink.
    EXPECT_TRUE(near(average(pixels, 20, 20, 18, 3), {0, 0, 0, 255}));

    // The same label is drawn again, so this also shows that the earlier red frame does not
    // linger.
    label->setOpacity(0);
    canvas.draw(root.get());
    EXPECT_TRUE(near(average(canvas.pixels(), 21, 25, 16, 10), {0, 0, 0, 255}));
}

// The top line "A" advances 12 and the widest line "AB" 20, which leaves 8 to share out: 0 on the
// left gives x 20, half gives 24, all of it gives 28.
TEST_F(LabelDrawing, LinesAlignInsideTheWidestLine) {
    struct Case {
        TextAlignment alignment;
        int firstLineX;  // where the top line's 'A' starts, in canvas pixels
    };
    for (Case c : {Case{TextAlignment::Left, 20}, Case{TextAlignment::Center, 24},
                   Case{TextAlignment::Right, 28}}) {
        SCOPED_TRACE(c.firstLineX);
        // Labels from the previous round would leave ink at their own offsets and spoil the black
        // checks.
        root->removeAllChildren();
        LabelBMFont* label = place(LabelBMFont::create("A\nAB", "blocks.fnt", -1, c.alignment));
        EXPECT_EQ(label->contentSize(), Size(20, 32));
        canvas.draw(root.get());
        Pixels pixels = canvas.pixels();
        // The top line's glyph spans y 40..52.
        EXPECT_TRUE(near(average(pixels, c.firstLineX, 41, 10, 10), {255, 255, 255, 255}));
        // At y 45 only the top line can have ink, since the lower line's glyphs span y 24..36.
        EXPECT_TRUE(near(pixels.at(c.firstLineX - 1, 45), {0, 0, 0, 255}));
        EXPECT_TRUE(near(pixels.at(c.firstLineX + 11, 45), {0, 0, 0, 255}));
    }
}

TEST_F(LabelDrawing, WidthWrapsAtSpacesAndScalesTween) {
    // "AB" takes 20 and the space 6, so the second word cannot fit in 25. The content width is
    // then the 25 asked for, not the 20 used.
    LabelBMFont* label = place(LabelBMFont::create("AB AB", "blocks.fnt", 25));
    EXPECT_EQ(label->contentSize(), Size(25, 32));  // two lines, the space dropped
    // After "AB" at 20, another 'A' would end at 32, past 25, so the break falls between the two
    // pairs.
    label->setString("ABAB");  // no space: broken before the glyph that does not fit
    EXPECT_EQ(label->contentSize(), Size(25, 32));
    // A width of -1 turns wrapping off: two kerned pairs of 20 make one line of 40.
    label->setWidth(-1);
    EXPECT_EQ(label->contentSize(), Size(40, 16));

    label->setString("A");
    // Scaling works from the lower left anchor: the 10-wide glyph becomes 20 wide, and its rows
    // 4..16 above the label's foot become 2..8.
    label->setScaleX(2.0f);
    label->setScaleY(0.5f);
    canvas.draw(root.get());
    Pixels pixels = canvas.pixels();
    EXPECT_TRUE(near(average(pixels, 21, 23, 18, 4), {255, 255, 255, 255}));  // x 20..40
    // Without the vertical scale the glyph would reach y 36 and put ink in this strip.
    EXPECT_TRUE(near(average(pixels, 21, 29, 18, 4), {0, 0, 0, 255}));        // y 22..28 only
}

TEST_F(LabelDrawing, MissingOrMalformedFontGivesAnEmptyLabel) {
    dir.write("broken.fnt", "common lineHeight=oops\n");
    // The absent font is asked for twice, yet the log must mention it once, so a failed load is
    // not reported again.
    for (const char* font : {"none.fnt", "broken.fnt", "none.fnt"}) {
        LabelBMFont* label = place(LabelBMFont::create("AB", font));
        EXPECT_EQ(label->contentSize(), Size());
        // Changing the text of a label without a font must add no log line; the total of 2 below
        // checks that.
        label->setString("ABBA");
    }
    EXPECT_EQ(logCount("missing resource: none.fnt"), 1);
    EXPECT_EQ(logCount("malformed font: broken.fnt"), 1);
    EXPECT_EQ(logLines().size(), 2u);
    canvas.draw(root.get());
    EXPECT_EQ(canvas.renderer().drawCallCount(), 0);
}

TEST_F(LabelDrawing, SystemFontInksOnlyItsBox) {
    struct Case {
        const char* font;
        const char* text;
    };
    const Case cases[] = {
        {"Arial-BoldMT", "Free coins"},
        {"Arial-ItalicMT", "Free coins"},
        {"NoSuchFont", "Free coins"},
        {"Arial-BoldMT", "A text far too long for its little box, cut at the edges"},
    };
    // The same limits hold for a known font, an italic one, an unknown name that falls back, and a
    // text wider than its box, which must be cut rather than spill.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.font);
        root->removeAllChildren();
        LabelTTF* label = LabelTTF::create(c.text, c.font, 14, {80, 20}, TextAlignment::Center,
                                           VerticalAlignment::Center);
        EXPECT_EQ(label->contentSize(), Size(80, 20));
        // `place` is not used here: the label keeps its default anchor, which centres the 80 x 20
        // box on this point.
        label->setPosition(100, 100);  // the box: x 60..140, y 90..110
        root->addChild(label);
        canvas.draw(root.get());
        Pixels pixels = canvas.pixels();
        // The bound is low because glyph shapes vary; the four strips around the box must have no
        // ink at all.
        EXPECT_GT(inkShare(pixels, 60, 90, 80, 20), 0.05f);
        EXPECT_EQ(inkShare(pixels, 40, 70, 120, 20), 0.0f);   // below
        EXPECT_EQ(inkShare(pixels, 40, 110, 120, 20), 0.0f);  // above
        EXPECT_EQ(inkShare(pixels, 40, 90, 20, 20), 0.0f);    // left
        EXPECT_EQ(inkShare(pixels, 140, 90, 20, 20), 0.0f);   // right
    }
    EXPECT_EQ(logCount("unknown font NoSuchFont: using DejaVu Sans"), 1);
    EXPECT_NE(LabelTTF::fontFileFor("Arial-BoldMT").find("DejaVuSans-Bold"), std::string::npos);
    EXPECT_NE(LabelTTF::fontFileFor("Arial-ItalicMT").find("DejaVuSans-Oblique"),
              std::string::npos);
    // Asking again for the unknown name must not repeat the warning the loop already caused.
    LabelTTF::fontFileFor("NoSuchFont");
    EXPECT_EQ(logCount("unknown font NoSuchFont"), 1);
}

TEST_F(LabelDrawing, SystemFontWithoutBoxIsSizedByItsText) {
    LabelTTF* label = LabelTTF::create("Wide text", "Arial-BoldMT", 16);
    // Only lower bounds are checked, as exact sizes depend on the installed font.
    Size size = label->contentSize();
    EXPECT_GT(size.width, 40.0f);
    EXPECT_GT(size.height, 10.0f);
    // A new text is measured again at once, before any drawing.
    label->setString("W");
    EXPECT_LT(label->contentSize().width, size.width);
    label->setPosition(100, 100);
    root->addChild(label);
    canvas.draw(root.get());
    EXPECT_GT(inkShare(canvas.pixels(), 80, 85, 40, 30), 0.02f);
}
