// Bitmap fonts in the AngelCode text format: every printable ASCII character drawn from a
// DejaVu face (fill gradient, outline, glow), packed on one page, with FreeType's kerning
// pairs. Fonts the game tints are drawn light so that the tint gives the colour.
#include <cairo-ft.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Jobs.h"
#include "Pack.h"
#include "Text.h"

namespace assetgen {

namespace {

// Turns each row of a constant table into a page image and a matching text description. One job
// per row measures and draws each character into an image of its own, assigns page positions,
// composes and writes the page, then collects kerning and writes the text. The glyph records carry
// sizes, offsets and positions between these stages, so placement has to finish before the page
// height and the character lines can be produced.
struct FontSpec {
    std::string name;
    Face face;
    int size;
    Rgba fillTop, fillBottom, outline;
    // Visible thickness outside the letter; the stroke is twice this because its inner half ends
    // up under the fill.
    double outlineWidth;
    Rgba glow;
    int glowRadius;
};

const FontSpec kFonts[] = {
    // Captions ("Ready", "Level Up", game over): tinted by the game, so white with a dark
    // outline and a white glow that takes the tint.
    {"caption", Face::SansBold, 52, hex(0xFFFFFF), hex(0xD8D8D8), hex(0x240808), 3.2,
     hex(0xFFFFFF, 0.7), 7},
    // Scores and pop-up numbers, tinted with the gem colour: plain face, a thin dark outline
    // keeps them readable over the gems.
    {"arial", Face::Sans, 36, hex(0xFFFFFF), hex(0xF0F0F0), hex(0x0C0C18), 1.6, hex(0x000000, 0.5),
     3},
    {"arialGold", Face::SansBold, 40, hex(0xFFF6B0), hex(0xF0A010), hex(0x4A2000), 2.2,
     hex(0x000000, 0.45), 3},
    {"arialGrey", Face::SansBold, 40, hex(0xFFFFFF), hex(0xB4B8C6), hex(0x1C2030), 2.2,
     hex(0x000000, 0.45), 3},
    // The race clock: large clear digits (its last-seconds pop-ups grow to 2.5 times).
    {"time", Face::SansBold, 56, hex(0xFFFFFF), hex(0xD0ECFF), hex(0x06122A), 3.0,
     hex(0x000000, 0.4), 3},
    {"lbScore", Face::SansBold, 40, hex(0xFFFFFF), hex(0xFFEBC8), hex(0x5F1400), 2.6,
     hex(0x000000, 0.35), 3},
    {"itemInfo", Face::SansBold, 52, hex(0xFFFFFF), hex(0xE8ECFF), hex(0x0A0A20), 2.4,
     hex(0x000000, 0.45), 3},
    {"acTitle", Face::SansBold, 30, hex(0xFFF6C0), hex(0xFFB818), hex(0x3A0C5A), 3.0,
     hex(0xB050FF, 0.7), 4},
};

constexpr int kFirst = 32, kLast = 126;

// Sizes and offsets are in pixels. A blank character keeps a null image and zero size, yet its
// advance is still written out.
struct Glyph {
    int code = 0;
    Surface image;
    int width = 0, height = 0, xoffset = 0, yoffset = 0, xadvance = 0;
    int x = 0, y = 0;
};

void buildFont(const std::string& dir, const FontSpec& f) {
    cairo_font_face_t* face = cairoFace(f.face);
    cairo_matrix_t size, identity;
    cairo_matrix_init_scale(&size, f.size, f.size);
    cairo_matrix_init_identity(&identity);
    cairo_font_options_t* options = cairo_font_options_create();
    // Without this the metrics would be rounded to whole pixels here, before the outline allowance
    // is added and the sum is rounded once below.
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_scaled_font_t* font = cairo_scaled_font_create(face, &size, &identity, options);
    cairo_font_options_destroy(options);
    cairo_font_extents_t fe;
    cairo_scaled_font_extents(font, &fe);

    // Room on each side for outline and blurred glow, plus one pixel: caption gives ceil(3.2 + 7)
    // + 1 = 12.
    const int pad = int(std::ceil(f.outlineWidth + f.glowRadius)) + 1;
    const int base = int(std::lround(fe.ascent)) + pad;
    const int lineHeight = int(std::lround(fe.ascent + fe.descent)) + 2 * pad;
    // Negative because y grows downward from the baseline. One height for each glyph keeps the
    // gradient level across a line of text; at size 52 it starts 37.9 above the baseline.
    const double capTop = -f.size * 0.729;  // DejaVu cap height

    FT_Face ft = ftFace(f.face);
    std::vector<Glyph> glyphs;
    for (int code = kFirst; code <= kLast; ++code) {
        Glyph g;
        g.code = code;
        // The index is only valid for the face it came from, so ft and font must both come from
        // f.face. The position is zero for measuring and is moved before drawing.
        cairo_glyph_t glyph{FT_Get_Char_Index(ft, FT_ULong(code)), 0, 0};
        cairo_text_extents_t ext;
        cairo_scaled_font_glyph_extents(font, &glyph, 1, &ext);
        // Part of the outline widens the step so that neighbouring outlines do not crowd: an
        // advance of 30 in caption becomes 31.92, then 32.
        g.xadvance = int(std::lround(ext.x_advance + f.outlineWidth * 0.6));
        if (code == ' ' || ext.width <= 0) {
            glyphs.push_back(std::move(g));
            continue;
        }
        // Rounding outward keeps partly covered edge pixels. With a bearing of 2.4, an ink width
        // of 25 and pad 12, left is -10 and the width is 28 + 12 + 10 = 50.
        int left = int(std::floor(ext.x_bearing)) - pad, top = int(std::floor(ext.y_bearing)) - pad;
        g.width = int(std::ceil(ext.x_bearing + ext.width)) + pad - left;
        g.height = int(std::ceil(ext.y_bearing + ext.height)) + pad - top;
        g.xoffset = left;
        g.yoffset = base + top;
        glyph.x = -left;
        glyph.y = -top;
        g.image = newSurface(g.width, g.height);
        Context cr = newContext(g.image.get());
        cairo_set_scaled_font(cr.get(), font);
        auto path = [&](cairo_t* c) {
            cairo_set_scaled_font(c, font);
            cairo_glyph_path(c, &glyph, 1);
        };
        if (f.glow.a > 0) {
            Surface glow = layer(g.width, g.height, [&](cairo_t* c) {
                path(c);
                cairo_set_line_width(c, f.outlineWidth * 2 + 1);
                cairo_set_line_join(c, CAIRO_LINE_JOIN_ROUND);
                cairo_stroke_preserve(c);
                cairo_fill(c);
            });
            blur(glow.get(), f.glowRadius);
            // The blurred layer serves only as a mask, so the colour and strength come from the
            // font's glow.
            setColor(cr.get(), f.glow);
            cairo_mask_surface(cr.get(), glow.get(), 0, 0);
        }
        path(cr.get());
        cairo_set_line_join(cr.get(), CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_width(cr.get(), f.outlineWidth * 2);
        setColor(cr.get(), f.outline);
        cairo_stroke(cr.get());
        // The stroke consumed the path, so it is built again; filling last covers the inner half
        // of the outline.
        path(cr.get());
        setVerticalGradient(cr.get(), glyph.y + capTop, glyph.y, f.fillTop, f.fillBottom);
        cairo_fill(cr.get());
        cairo_surface_flush(g.image.get());
        glyphs.push_back(std::move(g));
    }
    cairo_scaled_font_destroy(font);

    // Shelf packing on a page as narrow as fits in two widths.
    int pageWidth = f.size > 44 ? 1024 : 512, x = 1, y = 1, shelf = 0;
    for (Glyph& g : glyphs) {
        if (g.width == 0) continue;
        // The extra pixel is the gap to the next glyph or page edge. On a 512 page a 40 wide glyph
        // at x = 472 needs 513, so it starts a new shelf below the tallest glyph of this one.
        if (x + g.width + 1 > pageWidth) {
            x = 1;
            y += shelf + 1;
            shelf = 0;
        }
        g.x = x;
        g.y = y;
        x += g.width + 1;
        shelf = std::max(shelf, g.height);
    }
    int pageHeight = 64;
    while (pageHeight < y + shelf + 1) pageHeight *= 2;
    Surface page = newSurface(pageWidth, pageHeight);
    Context pc = newContext(page.get());
    for (const Glyph& g : glyphs)
        if (g.image) paintSurface(pc.get(), g.image.get(), g.x, g.y);
    cairo_surface_flush(page.get());
    writePng(page.get(), dir + "/" + f.name + ".png");

    // Kerning pairs of the face, scaled from font units to this size.
    std::vector<std::string> kernings;
    if (FT_HAS_KERNING(ft)) {
        // Unscaled kerning is in font units, so it does not depend on a size set on the face. At
        // 2048 units per em, -76 units at size 52 come to -1.93, stored as -2.
        double unitsToPx = double(f.size) / ft->units_per_EM;
        for (int a = kFirst; a <= kLast; ++a)
            for (int b = kFirst; b <= kLast; ++b) {
                FT_Vector k;
                if (FT_Get_Kerning(ft, FT_Get_Char_Index(ft, FT_ULong(a)),
                                   FT_Get_Char_Index(ft, FT_ULong(b)), FT_KERNING_UNSCALED,
                                   &k) != 0)
                    continue;
                int amount = int(std::lround(k.x * unitsToPx));
                if (amount == 0) continue;
                char line[96];
                std::snprintf(line, sizeof line, "kerning first=%d second=%d amount=%d\n", a, b,
                              amount);
                kernings.push_back(line);
            }
    }

    std::string text;
    char line[256];
    std::snprintf(line, sizeof line,
                  "info face=\"%s\" size=%d bold=%d italic=0 charset=\"\" unicode=1 stretchH=100 "
                  "smooth=1 aa=1 padding=0,0,0,0 spacing=1,1 outline=0\n",
                  f.name.c_str(), f.size, f.face == Face::Sans ? 0 : 1);
    text += line;
    std::snprintf(line, sizeof line,
                  "common lineHeight=%d base=%d scaleW=%d scaleH=%d pages=1 packed=0\n", lineHeight,
                  base, pageWidth, pageHeight);
    text += line;
    text += "page id=0 file=\"" + f.name + ".png\"\n";
    std::snprintf(line, sizeof line, "chars count=%zu\n", glyphs.size());
    text += line;
    for (const Glyph& g : glyphs) {
        std::snprintf(line, sizeof line,
                      "char id=%d x=%d y=%d width=%d height=%d xoffset=%d yoffset=%d xadvance=%d "
                      "page=0 chnl=15\n",
                      g.code, g.x, g.y, g.width, g.height, g.xoffset, g.yoffset, g.xadvance);
        text += line;
    }
    std::snprintf(line, sizeof line, "kernings count=%zu\n", kernings.size());
    text += line;
    for (const std::string& k : kernings) text += k;
    writeText(dir + "/" + f.name + ".fnt", text);
}

}  // namespace

// The jobs hold dir by reference, so the caller's string must outlive them; the table rows are
// static and last anyway.
void addFontJobs(const std::string& dir, JobList& jobs) {
    for (const FontSpec& f : kFonts)
        jobs.push_back({f.name + ".fnt", [&dir, &f] { buildFont(dir, f); }});
}

}  // namespace assetgen
