/*
 * Feeds font descriptions held in strings to `FntFile::parse` and checks both outcomes: a filled
 * font with an untouched log, or no font with exactly one log line. The good text mixes harmless
 * oddities that must be accepted in silence. The bad texts each have to be refused as a whole,
 * with no partly filled font returned. The log is shared state, so it is cleared before each parse
 * whose lines are counted.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/render/FntFile.h"

using engine::FntFile;

namespace {

// Mixes CRLF and LF line ends, runs of spaces, a quoted name with a space in it, an unknown line
// type and a last line without a line end. The declared count of 3 includes the id -1 entry.
const char* kFont =
    "info face=\"Lumora Caption\" size=32 bold=1 italic=0 charset=\"\" unicode=1 spacing=1,1\r\n"
    "common lineHeight=36 base=29 scaleW=64 scaleH=64 pages=1 packed=0\r\n"
    "page id=0 file=\"tiny page.png\"\r\n"
    "chars count=3\r\n"
    "char id=65   x=0  y=0  width=10 height=12 xoffset=1 yoffset=-2 xadvance=12 page=0 chnl=15\n"
    "char id=66 x=10 y=0 width=9 height=12 xoffset=0 yoffset=3 xadvance=11 page=0\n"
    "char id=-1 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=0 page=0\n"
    "kernings count=1\n"
    "kerning first=65 second=66 amount=-3\n"
    "mystery line=1";

}  // namespace

TEST(FntFile, ReadsGlyphsKerningsAndPages) {
    engine::setLogToStderr(false);
    engine::clearLog();
    auto font = FntFile::parse(kFont, "tiny.fnt");
    ASSERT_TRUE(font.has_value());
    EXPECT_EQ(font->lineHeight, 36);
    EXPECT_EQ(font->base, 29);
    ASSERT_EQ(font->pages.size(), 1u);
    EXPECT_EQ(font->pages[0], "tiny page.png");
    EXPECT_EQ(font->glyphs.size(), 2u);  // id -1 is skipped
    const auto* a = font->glyph('A');
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->width, 10);
    EXPECT_EQ(a->yOffset, -2);
    EXPECT_EQ(a->xAdvance, 12);
    EXPECT_EQ(font->glyph('C'), nullptr);
    EXPECT_EQ(font->kerning('A', 'B'), -3);
    // Kerning belongs to the ordered pair: A then B gives -3, while the reverse is not listed and
    // gives 0.
    EXPECT_EQ(font->kerning('B', 'A'), 0);
    EXPECT_EQ(engine::logLines().size(), 0u);
}

TEST(FntFile, MalformedFilesLogOneLineAndGiveNoFont) {
    const std::string common = "common lineHeight=10 base=8\npage id=0 file=\"p.png\"\n";
    const std::string glyph =
        "char id=65 x=0 y=0 width=1 height=1 xoffset=0 yoffset=0 xadvance=1\n";
    // Apart from the empty text, the cases cover broken syntax, absent parts and values out of
    // range, such as a width of 99999999999, which does not fit in 32 bits.
    const std::string cases[] = {
        "",
        "info face=\"x\n",                 // unclosed quote
        "page id=0 file=p.png\n" + glyph,  // no common line
        common,                            // no glyphs
        "common lineHeight=0 base=8\npage id=0 file=p.png\n" + glyph,
        "common lineHeight=abc\npage id=0 file=p.png\n" + glyph,
        "common lineHeight=10 base=8\npage id=99999 file=p.png\n" + glyph,
        "common lineHeight=10 base=8\npage id=0 file=\"\"\n" + glyph,
        common + "char id=65 x=-5 y=0 width=1 height=1\n",
        common + "char id=65 x=0 y=0 width=99999999999 height=1\n",
        common + "char id=65 x=0 y=0 width=1 height=1 page=1\n",  // page not declared
        common + glyph + "kerning first=65 second=66 amount=x\n",
    };
    engine::setLogToStderr(false);
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        engine::clearLog();
        EXPECT_FALSE(FntFile::parse(text, "bad.fnt").has_value());
        // The total is checked as well as the message, so a second complaint about the same text
        // fails the test.
        EXPECT_EQ(engine::logLines().size(), 1u);
        EXPECT_EQ(engine::logCount("malformed font: bad.fnt"), 1);
    }
}
