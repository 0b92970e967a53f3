/*
 * Loads the DejaVu fonts once per thread and uses them to measure and paint single lines of text.
 * cairoFace builds on ftFace, which starts FreeType and opens the font on first request; both keep
 * their result in thread-local slots, so later calls on the same thread reuse it. drawText
 * measures with textWidth, settles size and position, then paints shadow, outline and fill in that
 * order from one shared path. A library or font that cannot be opened ends the process with exit
 * code 1.
 */
#include "Text.h"

#include <cairo-ft.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>

namespace assetgen {

namespace {

// Must match the number of Face enumerators, because their integer values index the arrays below
// and the file list in faceFile.
constexpr int kFaces = 3;

// One thread's FreeType library and faces; released when the thread ends.
struct ThreadFonts {
    FT_Library library = nullptr;
    std::array<FT_Face, kFaces> faces{};
    std::array<cairo_font_face_t*, kFaces> cairoFaces{};

    // Cairo faces go first because they refer to an FT_Face without owning it. The library goes
    // last, since closing it also destroys faces still open.
    ~ThreadFonts() {
        for (auto* f : cairoFaces)
            if (f) cairo_font_face_destroy(f);
        for (auto f : faces)
            if (f) FT_Done_Face(f);
        if (library) FT_Done_FreeType(library);
    }
};

thread_local ThreadFonts fonts;

}  // namespace

std::string faceFile(Face face) {
    static const char* const kFiles[kFaces] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf",
                                               "DejaVuSansCondensed-Bold.ttf"};
    return std::string(ASSETGEN_FONT_DIR "/") + kFiles[int(face)];
}

FT_Face ftFace(Face face) {
    int i = int(face);
    if (!fonts.faces[i]) {
        if (!fonts.library && FT_Init_FreeType(&fonts.library) != 0) {
            std::fprintf(stderr, "assetgen: FreeType cannot start\n");
            std::exit(1);
        }
        if (FT_New_Face(fonts.library, faceFile(face).c_str(), 0, &fonts.faces[i]) != 0) {
            std::fprintf(stderr, "assetgen: cannot read font %s\n", faceFile(face).c_str());
            std::exit(1);
        }
    }
    return fonts.faces[i];
}

cairo_font_face_t* cairoFace(Face face) {
    int i = int(face);
    if (!fonts.cairoFaces[i])
        fonts.cairoFaces[i] = cairo_ft_font_face_create_for_ft_face(ftFace(face), 0);
    return fonts.cairoFaces[i];
}

double textWidth(const std::string& text, const TextStyle& style) {
    // Cairo measures text only through a context, so a one-pixel surface supplies one; nothing is
    // drawn on it.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    cairo_t* cr = cairo_create(s);
    cairo_set_font_face(cr, cairoFace(style.face));
    cairo_set_font_size(cr, style.size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    cairo_destroy(cr);
    cairo_surface_destroy(s);
    // The advance, unlike the ink width, counts side bearings and trailing spaces.
    return ext.x_advance;
}

void drawText(cairo_t* cr, const std::string& text, double x, double cy, TextStyle style,
              Align align, double maxWidth) {
    double width = textWidth(text, style);
    if (maxWidth > 0 && width > maxWidth) {
        // A 200-wide line with maxWidth 100 gets half the size, but its outline shrinks to no less
        // than 0.6 of its width, so 4 becomes 2.4 and stays visible.
        style.size *= maxWidth / width;
        style.outlineWidth *= std::max(0.6, maxWidth / width);
        width = maxWidth;
    }
    double left = align == Align::Left ? x : align == Align::Centre ? x - width / 2 : x - width;
    double baseline = cy + style.size * 0.729 / 2;  // DejaVu's cap height is 0.729 em

    auto path = [&](cairo_t* c) {
        cairo_set_font_face(c, cairoFace(style.face));
        cairo_set_font_size(c, style.size);
        cairo_move_to(c, left, baseline);
        cairo_text_path(c, text.c_str());
    };
    cairo_save(cr);
    if (style.shadow.a > 0) {
        cairo_surface_t* target = cairo_get_target(cr);
        // The target must be an image surface; cairo reports zero width and height for other
        // kinds.
        int w = cairo_image_surface_get_width(target), h = cairo_image_surface_get_height(target);
        cairo_matrix_t m;
        cairo_get_matrix(cr, &m);
        softShape(
            cr, w, h,
            [&](cairo_t* c) {
                // Applies the caller's transform to the context softShape passes in, so the path
                // is laid out as in the direct drawing below.
                cairo_transform(c, &m);
                path(c);
                if (style.outlineWidth > 0) {
                    cairo_set_line_width(c, style.outlineWidth * 2);
                    cairo_stroke_preserve(c);
                }
            },
            style.shadow, style.shadowOffset, style.shadowOffset, style.shadowBlur);
    }
    if (style.outlineWidth > 0) {
        path(cr);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        // A stroke is centred on the glyph edge and the later fill covers its inner half, so the
        // width is doubled: an outline of 3 needs a stroke of 6.
        cairo_set_line_width(cr, style.outlineWidth * 2);
        setColor(cr, style.outline);
        cairo_stroke(cr);
    }
    path(cr);
    setVerticalGradient(cr, baseline - style.size * 0.75, baseline, style.fill, style.fillBottom);
    cairo_fill(cr);
    cairo_restore(cr);
}

}  // namespace assetgen
