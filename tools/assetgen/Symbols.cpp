/*
 * Draws small vector pictograms onto a cairo context, with every length a fraction of the size s,
 * so a symbol scales as a whole. A function typically builds a path around (cx, cy) and hands it
 * to ink, which outlines it, fills it and leaves the path empty for the next part. Parts are
 * painted back to front, so the order of calls decides what covers what. The colour, line width,
 * caps and joins set by one step stay in the context for the next; save and restore are used just
 * around transforms. Larger symbols reuse star, arrow and word.
 */
#include "Symbols.h"

#include <cmath>

#include "Gems.h"
#include "Text.h"

namespace assetgen::symbol {

namespace {

// Outline and dark detail colour; the rim of coin and the letters of word take other edge colours.
const Rgba kInk = hex(0x1E1430);
const Rgba kWhite = hex(0xFFFFFF);

// Outline weight: 4.5% of the size, but at least 1.2 so that small symbols keep a visible edge. A
// size of 100 gives 4.5; a size of 20 would give 0.9 and is raised to 1.2.
double lineW(double s) {
    return std::max(1.2, s * 0.045);
}

// Adds a circle to the current path without clearing it, which gear needs for its hole. The new
// sub-path stops cairo from drawing a line from the last point to the start of the arc.
void circle(cairo_t* cr, double x, double y, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
}

}  // namespace

// Expects a finished path and uses it up. A stroke is centred on the path, so it is drawn at twice
// the width and the fill then covers its inner half, leaving `width` outside the shape. The stroke
// therefore has to come first and preserve the path. Caps, joins and the doubled width remain set
// afterwards, so code that strokes by itself next must set its own width.
void ink(cairo_t* cr, const Rgba& fill, const Rgba& edge, double width) {
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, width * 2);
    setColor(cr, edge);
    cairo_stroke_preserve(cr);
    setColor(cr, fill);
    cairo_fill(cr);
}

void stopwatch(cairo_t* cr, double cx, double cy, double s, const Rgba& face) {
    double r = s * 0.38, w = lineW(s);
    // The dial moves down to make room for the button: its top lies 0.52s above the new centre,
    // which is 0.47s above the requested one.
    cy += s * 0.05;
    // The button ends 0.04s above the rim. Their outlines bridge that gap, and the rim, drawn
    // later, lies on top.
    roundedRect(cr, cx - s * 0.08, cy - r - s * 0.14, s * 0.16, s * 0.1, s * 0.02);
    ink(cr, hex(0xFFD24A), kInk, w);
    circle(cr, cx, cy, r);
    ink(cr, face, kInk, w);
    circle(cr, cx, cy, r * 0.8);
    setColor(cr, hex(0xE8ECF8));
    cairo_fill(cr);
    // Twelve ticks, 30 degrees apart. Each begins with a move, so they stay separate lines
    // although one stroke paints them together.
    for (int i = 0; i < 12; ++i) {
        double a = i * M_PI / 6;
        cairo_move_to(cr, cx + std::cos(a) * r * 0.68, cy + std::sin(a) * r * 0.68);
        cairo_line_to(cr, cx + std::cos(a) * r * 0.78, cy + std::sin(a) * r * 0.78);
    }
    setColor(cr, kInk);
    cairo_set_line_width(cr, w * 0.8);
    cairo_stroke(cr);
    // A red sector: the time running.
    cairo_move_to(cr, cx, cy);
    // Angles grow clockwise because y points down, so -M_PI / 2 is twelve o'clock and 1.9 radians
    // is about 109 degrees further on. The arc first draws a line from the centre, and closing the
    // path returns there, which makes a sector.
    cairo_arc(cr, cx, cy, r * 0.6, -M_PI / 2, -M_PI / 2 + 1.9);
    cairo_close_path(cr);
    setColor(cr, hex(0xFF5A4D, 0.85));
    cairo_fill(cr);
    cairo_move_to(cr, cx, cy);
    // The hand lies on the sector's leading edge and is slightly longer, 0.62r against 0.6r, so
    // its dark line covers that edge to the end.
    cairo_line_to(cr, cx + std::cos(-M_PI / 2 + 1.9) * r * 0.62,
                  cy + std::sin(-M_PI / 2 + 1.9) * r * 0.62);
    setColor(cr, kInk);
    cairo_set_line_width(cr, w * 1.3);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    // The hub takes the ink colour still set for the hand.
    circle(cr, cx, cy, w * 1.3);
    cairo_fill(cr);
}

// Painted from the rim inwards: the coloured disc, a pale face at 0.78r that leaves the rim
// showing as a ring, then the marks and hands.
void clock(cairo_t* cr, double cx, double cy, double s, const Rgba& rim) {
    double r = s * 0.44, w = lineW(s);
    circle(cr, cx, cy, r);
    ink(cr, rim, kInk, w);
    circle(cr, cx, cy, r * 0.78);
    // The gradient's centre is shifted up and left of the face, so the light seems to fall from
    // there.
    setRadialGradient(cr, cx - r * 0.3, cy - r * 0.3, r, kWhite, hex(0xD8E0F0));
    cairo_fill(cr);
    setColor(cr, kInk);
    for (int i = 0; i < 4; ++i) {
        // Dots at the quarter hours, starting at three o'clock and going clockwise.
        double a = i * M_PI / 2;
        circle(cr, cx + std::cos(a) * r * 0.6, cy + std::sin(a) * r * 0.6, w * 0.9);
        cairo_fill(cr);
    }
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, w * 1.6);
    // Both hands share one stroke. The second move back to the centre keeps the end of the first
    // hand from being joined to the second.
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx, cy - r * 0.55);
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx + r * 0.4, cy + r * 0.1);
    cairo_stroke(cr);
}

void hourglass(cairo_t* cr, double cx, double cy, double s) {
    double w = lineW(s), hw = s * 0.26, hh = s * 0.38;
    cairo_move_to(cr, cx - hw, cy - hh);
    cairo_line_to(cr, cx + hw, cy - hh);
    // One closed outline, traced clockwise: the right side curves in to a neck 0.04s from the axis
    // at cy and out again, and the left side mirrors it on the way back. A change to one side
    // needs the same change, with the sign of x turned, on the other.
    cairo_curve_to(cr, cx + hw, cy - hh * 0.3, cx + s * 0.04, cy - s * 0.06, cx + s * 0.04, cy);
    cairo_curve_to(cr, cx + s * 0.04, cy + s * 0.06, cx + hw, cy + hh * 0.3, cx + hw, cy + hh);
    cairo_line_to(cr, cx - hw, cy + hh);
    cairo_curve_to(cr, cx - hw, cy + hh * 0.3, cx - s * 0.04, cy + s * 0.06, cx - s * 0.04, cy);
    cairo_curve_to(cr, cx - s * 0.04, cy - s * 0.06, cx - hw, cy - hh * 0.3, cx - hw, cy - hh);
    cairo_close_path(cr);
    ink(cr, hex(0xE6F4FF, 0.95), kInk, w);
    // sand
    cairo_move_to(cr, cx - hw * 0.7, cy + hh * 0.95);
    cairo_line_to(cr, cx + hw * 0.7, cy + hh * 0.95);
    cairo_line_to(cr, cx, cy + hh * 0.35);
    cairo_close_path(cr);
    // The upper sand is a triangle pointing down to just above the neck. It is a second sub-path,
    // so one fill paints it together with the pile below.
    cairo_move_to(cr, cx - hw * 0.45, cy - hh * 0.55);
    cairo_line_to(cr, cx + hw * 0.45, cy - hh * 0.55);
    cairo_line_to(cr, cx, cy - hh * 0.08);
    cairo_close_path(cr);
    setColor(cr, hex(0xF2B53A));
    cairo_fill(cr);
    // The wooden caps come last, to hide the flat ends of the glass. They are 1.25 times as wide
    // as it is.
    for (double y : {cy - hh, cy + hh}) {
        roundedRect(cr, cx - hw * 1.25, y - s * 0.05, hw * 2.5, s * 0.1, s * 0.03);
        ink(cr, hex(0xB0703A), kInk, w);
    }
}

void lotus(cairo_t* cr, double cx, double cy, double s) {
    double w = lineW(s);
    // Builds a petal with its base at the origin and its tip at -len, then turns it about the
    // base, 0.22s below the centre. Cairo transforms points as they are added, so the path keeps
    // its place after the restore and ink runs in the caller's coordinates.
    auto petal = [&](double angle, double len, const Rgba& c) {
        cairo_save(cr);
        cairo_translate(cr, cx, cy + s * 0.22);
        cairo_rotate(cr, angle);
        cairo_move_to(cr, 0, 0);
        cairo_curve_to(cr, s * 0.18, -len * 0.35, s * 0.1, -len * 0.8, 0, -len);
        cairo_curve_to(cr, -s * 0.1, -len * 0.8, -s * 0.18, -len * 0.35, 0, 0);
        cairo_close_path(cr);
        cairo_restore(cr);
        ink(cr, c, kInk, w);
    };
    // The outer pair goes first and the upright petal last, so the inner ones overlap the outer.
    // The angles are about 66 and 32 degrees to either side.
    petal(-1.15, s * 0.42, hex(0xF7C6E8));
    petal(1.15, s * 0.42, hex(0xF7C6E8));
    petal(-0.55, s * 0.52, hex(0xFFD8F0));
    petal(0.55, s * 0.52, hex(0xFFD8F0));
    petal(0, s * 0.62, hex(0xFFFFFF));
}

void gear(cairo_t* cr, double cx, double cy, double s) {
    double r = s * 0.36, w = lineW(s);
    // Drops any leftover path, since the loop has no move of its own: the first line_to acts as
    // one when there is no current point.
    cairo_new_path(cr);
    int teeth = 8;
    for (int i = 0; i < teeth * 4; ++i) {
        double a = 2 * M_PI * i / (teeth * 4);
        // Four points make one tooth: two on the outer radius, then two on the inner. With 8 teeth
        // that is 32 points, 11.25 degrees apart, and the short step between the radii forms a
        // slanted flank.
        double rr = (i % 4 == 0 || i % 4 == 1) ? r * 1.22 : r;
        cairo_line_to(cr, cx + std::cos(a) * rr, cy + std::sin(a) * rr);
    }
    cairo_close_path(cr);
    circle(cr, cx, cy, r * 0.42);
    // The outline and the inner circle run in the same direction, so the winding rule would fill
    // the hole. Even-odd leaves it open, and ink still outlines it.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    ink(cr, hex(0xF0F2FA), kInk, w);
    // The fill rule stays in the context, so it is put back: shapes drawn from overlapping parts,
    // such as finger, would otherwise show a gap where the parts overlap.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
}

void trophy(cairo_t* cr, double cx, double cy, double s) {
    double w = lineW(s);
    Rgba gold = hex(0xFFD040);
    // handles
    cairo_set_line_width(cr, s * 0.14);
    // The handles are whole rings, and the cup painted next hides their inner parts. A wide dark
    // stroke followed by a gold one narrower by 2w leaves an edge of w on both sides of the band.
    for (int side : {-1, 1}) {
        cairo_new_path(cr);
        cairo_arc(cr, cx + side * s * 0.27, cy - s * 0.16, s * 0.11, 0, 2 * M_PI);
        cairo_set_line_width(cr, s * 0.07 + 2 * w);
        setColor(cr, kInk);
        cairo_stroke_preserve(cr);
        cairo_set_line_width(cr, s * 0.07);
        setColor(cr, gold);
        cairo_stroke(cr);
    }
    // Bowl, stem and foot are one silhouette from the rim at -0.34s to the foot at +0.34s, so no
    // outline crosses between them.
    cairo_move_to(cr, cx - s * 0.28, cy - s * 0.34);
    cairo_line_to(cr, cx + s * 0.28, cy - s * 0.34);
    cairo_curve_to(cr, cx + s * 0.28, cy + s * 0.02, cx + s * 0.12, cy + s * 0.1, cx + s * 0.05,
                   cy + s * 0.12);
    cairo_line_to(cr, cx + s * 0.05, cy + s * 0.24);
    cairo_line_to(cr, cx + s * 0.18, cy + s * 0.34);
    cairo_line_to(cr, cx - s * 0.18, cy + s * 0.34);
    cairo_line_to(cr, cx - s * 0.05, cy + s * 0.24);
    cairo_line_to(cr, cx - s * 0.05, cy + s * 0.12);
    cairo_curve_to(cr, cx - s * 0.12, cy + s * 0.1, cx - s * 0.28, cy + s * 0.02, cx - s * 0.28,
                   cy - s * 0.34);
    cairo_close_path(cr);
    ink(cr, gold, kInk, w);
    star(cr, cx, cy - s * 0.14, s * 0.22, kWhite);
}

// Uses the default colours of word, white with a dark brown edge, at 0.8 of the symbol's size.
void question(cairo_t* cr, double cx, double cy, double s) {
    word(cr, "?", cx, cy, s * 0.8);
}

// The shape is built pointing right and then turned by `angle` radians, clockwise on screen: 0
// points right, M_PI left. It is 0.84s long and centred on (cx, cy), so turning it does not shift
// it.
void arrow(cairo_t* cr, double cx, double cy, double s, double angle, const Rgba& fill) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, angle);
    double l = s * 0.42, hw = s * 0.12, hl = s * 0.22, hh = s * 0.26;
    cairo_move_to(cr, -l, -hw);
    cairo_line_to(cr, l - hl, -hw);
    cairo_line_to(cr, l - hl, -hh);
    cairo_line_to(cr, l, 0);
    cairo_line_to(cr, l - hl, hh);
    cairo_line_to(cr, l - hl, hw);
    cairo_line_to(cr, -l, hw);
    cairo_close_path(cr);
    cairo_restore(cr);
    ink(cr, fill, kInk, lineW(s));
}

// The heads lie at opposite ends, which lets the arrows sit close: a head reaches 0.05s past the
// middle, while the other arrow's shaft begins at 0.07s.
void swapArrows(cairo_t* cr, double cx, double cy, double s) {
    arrow(cr, cx, cy - s * 0.17, s * 0.85, 0, hex(0xFFE066));
    arrow(cr, cx, cy + s * 0.17, s * 0.85, M_PI, hex(0x9FE8FF));
}

// A single outline with a head at both ends, traced from the left tip over the top to the right
// tip and back below, so no line divides the shaft.
void slideArrows(cairo_t* cr, double cx, double cy, double s) {
    double w = lineW(s), l = s * 0.45, hw = s * 0.1, hl = s * 0.2, hh = s * 0.24;
    cairo_move_to(cr, cx - l, cy);
    cairo_line_to(cr, cx - l + hl, cy - hh);
    cairo_line_to(cr, cx - l + hl, cy - hw);
    cairo_line_to(cr, cx + l - hl, cy - hw);
    cairo_line_to(cr, cx + l - hl, cy - hh);
    cairo_line_to(cr, cx + l, cy);
    cairo_line_to(cr, cx + l - hl, cy + hh);
    cairo_line_to(cr, cx + l - hl, cy + hw);
    cairo_line_to(cr, cx - l + hl, cy + hw);
    cairo_line_to(cr, cx - l + hl, cy + hh);
    cairo_close_path(cr);
    ink(cr, hex(0x9FE8FF), kInk, w);
}

void finger(cairo_t* cr, double cx, double cy, double s) {
    double w = lineW(s);
    // ripples where the finger touches
    for (int i = 0; i < 2; ++i) {
        cairo_new_path(cr);
        cairo_arc(cr, cx - s * 0.08, cy - s * 0.22, s * (0.12 + 0.1 * i), 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.8 - 0.35 * i);
        cairo_set_line_width(cr, w * 1.2);
        cairo_stroke(cr);
    }
    cairo_save(cr);
    // The origin is the centre of the ripples, and the finger hangs down from it. Turning by
    // -0.35, about 20 degrees anticlockwise, swings the hand to the lower right while the tip
    // stays on the touch point.
    cairo_translate(cr, cx - s * 0.08, cy - s * 0.22);
    cairo_rotate(cr, -0.35);
    // index finger
    roundedRect(cr, -s * 0.08, 0, s * 0.16, s * 0.42, s * 0.08);
    // hand
    roundedRect(cr, -s * 0.1, s * 0.24, s * 0.38, s * 0.36, s * 0.12);
    cairo_restore(cr);
    // Finger and hand have to be in the path together here: one ink call strokes both before it
    // fills, so the fill covers the lines where they overlap.
    ink(cr, hex(0xFFE2C8), kInk, w);
}

void bomb(cairo_t* cr, double cx, double cy, double s) {
    double w = lineW(s), r = s * 0.32;
    // Shifts the body down to leave room for the fuse and spark above it.
    cy += s * 0.08;
    // The fuse is painted first, so the metal cap and the body hide its lower end.
    cairo_move_to(cr, cx + r * 0.5, cy - r * 0.8);
    cairo_curve_to(cr, cx + r * 0.7, cy - r * 1.4, cx + r * 1.1, cy - r * 1.1, cx + r * 1.15,
                   cy - r * 1.45);
    cairo_set_line_width(cr, w * 2.2);
    setColor(cr, hex(0x8A5A2A));
    cairo_stroke(cr);
    roundedRect(cr, cx + r * 0.2, cy - r * 1.08, r * 0.55, r * 0.4, r * 0.1);
    ink(cr, hex(0x666A78), kInk, w);
    circle(cr, cx, cy, r);
    ink(cr, hex(0x2A2C3A), kInk, w);
    // ink used up the circle, so it is added again for the gloss, which fades from 55% white at
    // the upper left to nothing.
    circle(cr, cx, cy, r);
    setRadialGradient(cr, cx - r * 0.4, cy - r * 0.45, r * 1.1, {1, 1, 1, 0.55}, {1, 1, 1, 0});
    cairo_fill(cr);
    // The spark sits at the fuse's free end, so its position has to follow the end point of the
    // curve above.
    star(cr, cx + r * 1.15, cy - r * 1.5, s * 0.22, hex(0xFFD040));
}

// A glow made of three strokes over one circle, from a wide faint band through a brighter one to a
// thin white core. The widths must shrink from stroke to stroke, or a later one would hide those
// before it. The first two preserve the path for the next.
void superRing(cairo_t* cr, double cx, double cy, double s, const Rgba& colour) {
    double r = s * 0.36;
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_set_line_width(cr, s * 0.16);
    setColor(cr, withAlpha(colour, 0.35));
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, s * 0.08);
    setColor(cr, shade(colour, 0.5));
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, s * 0.03);
    setColor(cr, kWhite);
    cairo_stroke(cr);
    star(cr, cx, cy, s * 0.4, shade(colour, 0.7));
}

void coin(cairo_t* cr, double cx, double cy, double s) {
    double r = s * 0.4, w = lineW(s);
    circle(cr, cx, cy, r);
    ink(cr, hex(0xE9A21C), hex(0x5A3000), w);
    circle(cr, cx, cy, r * 0.8);
    setRadialGradient(cr, cx - r * 0.35, cy - r * 0.4, r * 1.2, hex(0xFFF2A0), hex(0xF0B020));
    cairo_fill(cr);
    // The same circle once more, now stroked as a thin darker line that sets the face off from the
    // rim.
    circle(cr, cx, cy, r * 0.8);
    setColor(cr, hex(0xB06A00, 0.8));
    cairo_set_line_width(cr, w * 0.8);
    cairo_stroke(cr);
    star(cr, cx, cy, s * 0.42, hex(0xFFE070));
    // A sheen over the whole coin, star included. It runs along the diagonal from 50% white at the
    // upper left to clear at the middle, and the lower right half stays clear because the last
    // stop's colour carries on.
    circle(cr, cx, cy, r);
    cairo_pattern_t* p = cairo_pattern_create_linear(cx - r, cy - r, cx + r, cy + r);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0.5);
    cairo_pattern_add_color_stop_rgba(p, 0.5, 1, 1, 1, 0);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    // cairo_set_source holds its own reference, so releasing this one does not free the pattern
    // while it is still the source.
    cairo_pattern_destroy(p);
}

// Three links, painted from upper left to lower right. The step of 0.27s across and 0.1s down
// slopes at about 20 degrees, the same as the tilt of 0.35 radians, so the links line up. A link
// is longer than the step, so neighbours overlap, the later one on top.
void chain(cairo_t* cr, double cx, double cy, double s) {
    double w = lineW(s);
    for (int i = 0; i < 3; ++i) {
        cairo_save(cr);
        cairo_translate(cr, cx + (i - 1) * s * 0.27, cy + (i - 1) * s * 0.1);
        cairo_rotate(cr, 0.35 + (i % 2) * 0.0);
        roundedRect(cr, -s * 0.2, -s * 0.11, s * 0.4, s * 0.22, s * 0.11);
        cairo_restore(cr);
        cairo_set_line_width(cr, s * 0.07 + 2 * w);
        setColor(cr, kInk);
        cairo_stroke_preserve(cr);
        cairo_set_line_width(cr, s * 0.07);
        // The middle link is silver, the outer two gold.
        setColor(cr, i % 2 ? hex(0xC8D4E8) : hex(0xFFD040));
        cairo_stroke(cr);
    }
}

void gift(cairo_t* cr, double cx, double cy, double s, const Rgba& box) {
    double w = lineW(s), hw = s * 0.34;
    roundedRect(cr, cx - hw, cy - s * 0.08, hw * 2, s * 0.44, s * 0.04);
    ink(cr, box, kInk, w);
    roundedRect(cr, cx - hw * 1.12, cy - s * 0.22, hw * 2.24, s * 0.16, s * 0.04);
    ink(cr, shade(box, 0.2), kInk, w);
    // The ribbon runs from the top of the lid at -0.22s to the bottom of the box at +0.36s, so it
    // must be painted after both. Its outline is thinner.
    cairo_rectangle(cr, cx - s * 0.06, cy - s * 0.22, s * 0.12, s * 0.58);
    ink(cr, hex(0xFFD040), kInk, w * 0.6);
    // The bow's two loops are mirror images, with side flipping the sign of x. Both start at the
    // middle of the lid's top edge and return to it.
    for (int side : {-1, 1}) {
        cairo_move_to(cr, cx, cy - s * 0.22);
        cairo_curve_to(cr, cx + side * s * 0.05, cy - s * 0.45, cx + side * s * 0.3, cy - s * 0.42,
                       cx + side * s * 0.06, cy - s * 0.22);
        cairo_close_path(cr);
        ink(cr, hex(0xFFD040), kInk, w);
    }
}

void bag(cairo_t* cr, double cx, double cy, double s) {
    double w = lineW(s);
    cairo_new_path(cr);
    // From M_PI to 2 * M_PI the arc passes over the top, giving an arched handle. Its ends meet
    // the bag's upper edge at -0.16s, where the body painted next covers them.
    cairo_arc(cr, cx, cy - s * 0.16, s * 0.14, M_PI, 2 * M_PI);
    cairo_set_line_width(cr, s * 0.05 + 2 * w);
    setColor(cr, kInk);
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, s * 0.05);
    setColor(cr, hex(0xFFFFFF));
    cairo_stroke(cr);
    cairo_move_to(cr, cx - s * 0.3, cy - s * 0.16);
    cairo_line_to(cr, cx + s * 0.3, cy - s * 0.16);
    cairo_line_to(cr, cx + s * 0.36, cy + s * 0.38);
    cairo_line_to(cr, cx - s * 0.36, cy + s * 0.38);
    cairo_close_path(cr);
    ink(cr, hex(0xFF8A4A), kInk, w);
}

void crown(cairo_t* cr, double cx, double cy, double s) {
    double w = lineW(s);
    cairo_move_to(cr, cx - s * 0.38, cy + s * 0.28);
    cairo_line_to(cr, cx - s * 0.42, cy - s * 0.2);
    cairo_line_to(cr, cx - s * 0.2, cy);
    cairo_line_to(cr, cx, cy - s * 0.34);
    cairo_line_to(cr, cx + s * 0.2, cy);
    cairo_line_to(cr, cx + s * 0.42, cy - s * 0.2);
    cairo_line_to(cr, cx + s * 0.38, cy + s * 0.28);
    cairo_close_path(cr);
    ink(cr, hex(0xFFD040), kInk, w);
    for (double x : {-0.42, 0.0, 0.42}) {
        // The pearls sit 0.02s above the points of the outline: 0.36 over the middle peak at 0.34,
        // and 0.22 over the side peaks at 0.2. The test for 0 is exact because x comes straight
        // from the list.
        circle(cr, cx + x * s, cy - (x == 0 ? 0.36 : 0.22) * s, s * 0.05);
        ink(cr, hex(0xFFFFFF), kInk, w * 0.7);
    }
    circle(cr, cx, cy + s * 0.12, s * 0.07);
    ink(cr, hex(0xE6402E), kInk, w * 0.7);
}

void flag(cairo_t* cr, double cx, double cy, double s) {
    double w = lineW(s), x0 = cx - s * 0.26, y0 = cy - s * 0.36, fw = s * 0.6, fh = s * 0.38;
    cairo_rectangle(cr, x0 - s * 0.07, y0, s * 0.06, s * 0.76);
    ink(cr, hex(0xC8A070), kInk, w);
    cairo_rectangle(cr, x0, y0, fw, fh);
    ink(cr, kWhite, kInk, w);
    setColor(cr, kInk);
    // A chequered cloth of 4 by 3 cells. The white rectangle already supplies the light cells, so
    // just those with an even i + j are painted, starting with the top left.
    int n = 4;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < 3; ++j)
            if ((i + j) % 2 == 0) {
                // The products start with a double, so dividing by n or 3 keeps the fraction.
                cairo_rectangle(cr, x0 + fw * i / n, y0 + fh * j / 3, fw / n, fh / 3);
                cairo_fill(cr);
            }
}

void lock(cairo_t* cr, double cx, double cy, double s, const Rgba& body) {
    double w = lineW(s);
    cairo_new_path(cr);
    // The shackle is an arch from left to right, continued down the right leg. The left leg is a
    // separate sub-path that climbs back to the start of the arch. Both legs end at +0.02s, below
    // the body's top edge at -0.02s, so the body hides their ends.
    cairo_arc(cr, cx, cy - s * 0.08, s * 0.17, M_PI, 2 * M_PI);
    cairo_line_to(cr, cx + s * 0.17, cy + s * 0.02);
    cairo_move_to(cr, cx - s * 0.17, cy + s * 0.02);
    cairo_line_to(cr, cx - s * 0.17, cy - s * 0.08);
    cairo_set_line_width(cr, s * 0.08 + 2 * w);
    setColor(cr, kInk);
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, s * 0.08);
    setColor(cr, hex(0xC8CCD8));
    cairo_stroke(cr);
    roundedRect(cr, cx - s * 0.28, cy - s * 0.02, s * 0.56, s * 0.4, s * 0.06);
    ink(cr, body, kInk, w);
    circle(cr, cx, cy + s * 0.14, s * 0.06);
    setColor(cr, kInk);
    cairo_fill(cr);
}

// A flat silhouette without outline, in the one colour given. The head ends at +0.06s and the
// shoulders begin at +0.12s, which leaves a narrow gap between them.
void person(cairo_t* cr, double cx, double cy, double s, const Rgba& fill) {
    circle(cr, cx, cy - s * 0.14, s * 0.2);
    setColor(cr, fill);
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy + s * 0.5, s * 0.38, M_PI, 2 * M_PI);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void podium(cairo_t* cr, double cx, double cy, double s) {
    // u is the width of one step. Tops differ but all three stand on the same base line at +0.34s:
    // for instance -0.12 + 0.46 and 0.1 + 0.24. Changing a top means changing its height too.
    double w = lineW(s), u = s * 0.26;
    cairo_rectangle(cr, cx - u * 0.5, cy - s * 0.12, u, s * 0.46);
    ink(cr, hex(0xFFD040), kInk, w);
    cairo_rectangle(cr, cx - u * 1.5, cy + s * 0.02, u, s * 0.32);
    ink(cr, hex(0xD8DEE8), kInk, w);
    cairo_rectangle(cr, cx + u * 0.5, cy + s * 0.1, u, s * 0.24);
    ink(cr, hex(0xE09A5A), kInk, w);
    star(cr, cx, cy - s * 0.28, s * 0.26, kWhite);
}

// A 4 by 4 board whose first `filled` cells are coloured, counted from the bottom left, row by row
// upwards. Zero or less leaves it empty; 16 or more fills it.
void grid(cairo_t* cr, double cx, double cy, double s, int filled) {
    double c = s * 0.2, x0 = cx - 2 * c, y0 = cy - 2 * c, w = lineW(s);
    roundedRect(cr, x0 - w, y0 - w, 4 * c + 2 * w, 4 * c + 2 * w, w * 2);
    ink(cr, hex(0x2A2450), kInk, w);
    for (int i = 0; i < 16; ++i) {
        int row = i / 4, col = i % 4;
        // Rows are drawn from the top but counted from the bottom. With filled = 5, the bottom row
        // gets numbers 0 to 3 and the cell above its left end number 4, so those five light up.
        bool on = (3 - row) * 4 + col < filled;
        roundedRect(cr, x0 + col * c + c * 0.1, y0 + row * c + c * 0.1, c * 0.8, c * 0.8, c * 0.2);
        // Colours follow the diagonals and stay within 1 to 6: row + col is at most 6, which wraps
        // round to 1.
        setColor(cr, on ? gemColour((row + col) % 6 + 1) : hex(0x4A4470));
        cairo_fill(cr);
    }
}

// The bars reach from 0.06s to 0.22s on either side of the centre, leaving a gap of 0.12s that the
// two outlines narrow further.
void pause(cairo_t* cr, double cx, double cy, double s) {
    for (int side : {-1, 1}) {
        roundedRect(cr, cx + side * s * 0.14 - s * 0.08, cy - s * 0.26, s * 0.16, s * 0.52,
                    s * 0.04);
        ink(cr, kWhite, kInk, lineW(s));
    }
}

// Also serves as a detail of other symbols, so changes here show there too. The outline is a fifth
// thinner than usual for the size.
void star(cairo_t* cr, double cx, double cy, double s, const Rgba& fill) {
    starPath(cr, cx, cy, 5, 0.46 * s, 0.2 * s);
    ink(cr, fill, kInk, lineW(s) * 0.8);
}

void infinity(cairo_t* cr, double cx, double cy, double s) {
    cairo_new_path(cr);
    double a = s * 0.2;
    cairo_move_to(cr, cx, cy);
    // Four curves draw a figure of eight through the centre, the right loop first. It enters the
    // centre in the same direction as the left loop leaves it, so the bands cross without a kink.
    cairo_curve_to(cr, cx + a, cy - a * 1.3, cx + a * 2.2, cy - a * 0.6, cx + a * 2.2, cy);
    cairo_curve_to(cr, cx + a * 2.2, cy + a * 0.6, cx + a, cy + a * 1.3, cx, cy);
    cairo_curve_to(cr, cx - a, cy - a * 1.3, cx - a * 2.2, cy - a * 0.6, cx - a * 2.2, cy);
    cairo_curve_to(cr, cx - a * 2.2, cy + a * 0.6, cx - a, cy + a * 1.3, cx, cy);
    cairo_set_line_width(cr, s * 0.09 + 2 * lineW(s));
    setColor(cr, kInk);
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, s * 0.09);
    setColor(cr, hex(0xFFE070));
    cairo_stroke(cr);
}

void explosion(cairo_t* cr, double cx, double cy, double s) {
    cairo_new_path(cr);
    for (int i = 0; i < 16; ++i) {
        // Even points are tips and odd ones notches. Tips alternate between 0.46s and 0.39s,
        // because every fourth point escapes the factor 0.85, and the notches lie at 0.2s.
        double a = M_PI * i / 8, r = (i % 2 ? 0.24 : 0.46) * s * (i % 4 == 0 ? 1.0 : 0.85);
        cairo_line_to(cr, cx + std::cos(a) * r, cy + std::sin(a) * r);
    }
    cairo_close_path(cr);
    ink(cr, hex(0xF0402A), kInk, lineW(s));
    cairo_new_path(cr);
    for (int i = 0; i < 16; ++i) {
        // The bright core is turned by 0.2 radians, so its tips do not line up with those of the
        // red burst.
        double a = M_PI * i / 8 + 0.2, r = (i % 2 ? 0.12 : 0.28) * s;
        cairo_line_to(cr, cx + std::cos(a) * r, cy + std::sin(a) * r);
    }
    cairo_close_path(cr);
    setColor(cr, hex(0xFFF0A0));
    cairo_fill(cr);
}

void word(cairo_t* cr, const std::string& text, double cx, double cy, double size, const Rgba& fill,
          const Rgba& edge) {
    TextStyle st;
    st.face = Face::SansBold;
    st.size = size;
    st.fill = fill;
    st.fillBottom = shade(fill, -0.12);
    st.outline = edge;
    // A tenth of the text size, but at least 1.2, which takes effect below size 12.
    st.outlineWidth = std::max(1.2, size * 0.1);
    drawText(cr, text, cx, cy, st, Align::Centre);
}

}  // namespace assetgen::symbol
