// Text: the DejaVu faces loaded through FreeType, usable by cairo for words on pictures and by
// the bitmap-font builder for glyphs and kerning. Faces are per thread (FreeType faces are not
// shared across threads), created on first use.
#pragma once

#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>

#include "Canvas.h"

namespace assetgen {

enum class Face { Sans, SansBold, CondensedBold };

/// The file a face is read from.
std::string faceFile(Face face);
/// This thread's FreeType face.
FT_Face ftFace(Face face);
/// This thread's cairo font face over the FreeType face.
cairo_font_face_t* cairoFace(Face face);

enum class Align { Left, Centre, Right };

/// How a line of text is drawn: fill (a vertical gradient from `fill` to `fillBottom`),
/// outline and a soft shadow below-right.
struct TextStyle {
    Face face = Face::SansBold;
    double size = 32;
    Rgba fill{1, 1, 1, 1};
    Rgba fillBottom{1, 1, 1, 1};
    Rgba outline{0, 0, 0, 0};
    double outlineWidth = 0;
    Rgba shadow{0, 0, 0, 0};
    double shadowOffset = 2;
    int shadowBlur = 3;
};

/// Width of `text` in pixels at the style's face and size.
double textWidth(const std::string& text, const TextStyle& style);
/// Draws one line with its cap-height centre at (x, cy); x is the left, centre or right end.
/// A line wider than maxWidth (when > 0) is drawn at a smaller size that fits.
void drawText(cairo_t* cr, const std::string& text, double x, double cy, TextStyle style,
              Align align = Align::Centre, double maxWidth = 0);

}  // namespace assetgen
