// Particle textures (white or near white, straight alpha: the particle files colour them) and
// the board's effect sprites: the super gem's beam and energy, the bomb-forming flash.
#include <cmath>

#include "Canvas.h"
#include "Pack.h"

namespace assetgen {

namespace {

// Queues picture entries, each a file name, a pixel size and a callback that draws on a cairo
// context, so no drawing happens until a callback is run. Two helpers supply shared shapes: a
// round dot that fades out and a ring of tapering rays. Layered pictures paint back to front, such
// as halo, rays and core, so the order of calls matters. Coordinates inside a callback are
// literals that have to agree with the size in its entry.
void softDot(cairo_t* cr, double s, double hardness) {
    cairo_pattern_t* p = cairo_pattern_create_radial(s / 2, s / 2, 0, s / 2, s / 2, s / 2);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 1);
    // Hardness is the share of the radius at which alpha has fallen to 0.6, so it belongs between
    // 0 and 1. For s = 64 and hardness 0.25 that is 8 pixels from the centre; for 32 and 0.4 it is
    // 6.4.
    cairo_pattern_add_color_stop_rgba(p, hardness, 1, 1, 1, 0.6);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
}

// Builds n thin triangles as one path: each base sits on the inner radius, spanning width radians
// to either side of its angle. Odd rays reach 0.7 of the outer radius, so n should be even for
// long and short to alternate all round. The path must be empty on entry, since the single fill
// takes in whatever is already there.
void rays(cairo_t* cr, double cx, double cy, double inner, double outer, int n, double width,
          const Rgba& c, double phase) {
    for (int i = 0; i < n; ++i) {
        double a = phase + 2 * M_PI * i / n, len = outer * (i % 2 ? 0.7 : 1.0);
        cairo_move_to(cr, cx + std::cos(a - width) * inner, cy + std::sin(a - width) * inner);
        cairo_line_to(cr, cx + std::cos(a) * len, cy + std::sin(a) * len);
        cairo_line_to(cr, cx + std::cos(a + width) * inner, cy + std::sin(a + width) * inner);
        cairo_close_path(cr);
    }
    // The gradient reaches zero alpha at the outer radius, so long tips melt away while short
    // ones, ending at 0.7, still have about 0.3 of the alpha.
    setRadialGradient(cr, cx, cy, outer, c, withAlpha(c, 0));
    cairo_fill(cr);
}

}  // namespace

void addEffectPictures(PictureList& list) {
    list.push_back(
        {"explosion2.png", 64, 64, [](cairo_t* cr) {
             // a fiery puff: bright core, ragged soft edge
             Random rnd("explosion");
             Surface puff = layer(64, 64, [&](cairo_t* l) {
                 // Discs sit 40 degrees apart. The farthest one can reach is 13 + 14 = 27 pixels
                 // from the centre, which leaves 5 of the 32 for the blur to spread before the
                 // edge cuts it.
                 for (int i = 0; i < 9; ++i) {
                     double a = 2 * M_PI * i / 9, d = rnd.range(6, 13), r = rnd.range(9, 14);
                     double x = 32 + std::cos(a) * d, y = 32 + std::sin(a) * d;
                     setRadialGradient(l, x, y, r, {1, 0.95, 0.8, 0.8}, {1, 0.8, 0.5, 0});
                     cairo_arc(l, x, y, r, 0, 2 * M_PI);
                     cairo_fill(l);
                 }
             });
             blur(puff.get(), 4);
             paintSurface(cr, puff.get(), 0, 0);
             setRadialGradient(cr, 32, 32, 18, {1, 1, 1, 1}, {1, 1, 0.9, 0});
             cairo_paint(cr);
         }});
    list.push_back({"glassShatter.png", 32, 32, [](cairo_t* cr) {
                        // one shard of glass, lit on its upper left edge
                        cairo_move_to(cr, 6, 4);
                        cairo_line_to(cr, 27, 11);
                        cairo_line_to(cr, 18, 29);
                        cairo_close_path(cr);
                        cairo_pattern_t* p = cairo_pattern_create_linear(6, 4, 22, 26);
                        cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 1);
                        cairo_pattern_add_color_stop_rgba(p, 1, 0.75, 0.75, 0.75, 0.85);
                        cairo_set_source(cr, p);
                        cairo_fill_preserve(cr);
                        cairo_pattern_destroy(p);
                        cairo_set_line_width(cr, 1.5);
                        cairo_set_source_rgba(cr, 1, 1, 1, 1);
                        cairo_stroke(cr);
                        cairo_move_to(cr, 9, 7);
                        cairo_line_to(cr, 18, 24);
                        cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
                        cairo_stroke(cr);
                    }});
    // The callback captures nothing, so the size is repeated and must match the entry for the fade
    // to end exactly at the edge.
    list.push_back({"effectBomb.png", 64, 64, [](cairo_t* cr) { softDot(cr, 64, 0.25); }});
    list.push_back({"pt_dot.png", 32, 32, [](cairo_t* cr) { softDot(cr, 32, 0.4); }});
    list.push_back({"pt_spark.png", 32, 32, [](cairo_t* cr) {
                        setRadialGradient(cr, 16, 16, 16, {1, 1, 1, 0.45}, {1, 1, 1, 0});
                        cairo_paint(cr);
                        rays(cr, 16, 16, 2.5, 16, 4, 0.22, {1, 1, 1, 1}, 0);
                        // The rays start 2.5 pixels out and leave a hole at the hub; this core
                        // covers it.
                        setRadialGradient(cr, 16, 16, 6, {1, 1, 1, 1}, {1, 1, 1, 0});
                        cairo_paint(cr);
                    }});
    list.push_back({"pt_star.png", 32, 32, [](cairo_t* cr) {
                        setRadialGradient(cr, 16, 16, 16, {1, 1, 1, 0.5}, {1, 1, 1, 0});
                        cairo_paint(cr);
                        starPath(cr, 16, 16, 5, 14, 5.5);
                        cairo_set_source_rgba(cr, 1, 1, 1, 1);
                        cairo_fill(cr);
                    }});
    list.push_back({"pt_bubble.png", 32, 32, [](cairo_t* cr) {
                        cairo_arc(cr, 16, 16, 13, 0, 2 * M_PI);
                        // Alpha rises away from a centre shifted up and left, so the bubble is
                        // almost clear there and densest at the lower right.
                        setRadialGradient(cr, 12, 11, 16, {1, 1, 1, 0.05}, {1, 1, 1, 0.35});
                        cairo_fill_preserve(cr);
                        cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
                        cairo_set_line_width(cr, 1.6);
                        cairo_stroke(cr);
                        // cairo_arc joins itself to a current point with a line, so the highlight
                        // relies on the stroke above having cleared the path.
                        cairo_arc(cr, 11, 10, 3, 0, 2 * M_PI);
                        cairo_set_source_rgba(cr, 1, 1, 1, 0.95);
                        cairo_fill(cr);
                    }});
    // The super gem's beam: shown 320 points long, one row or column of the board.
    list.push_back({"gp_effectSuper.png", 640, 80, [](cairo_t* cr) {
                        cairo_pattern_t* along = cairo_pattern_create_linear(0, 0, 640, 0);
                        cairo_pattern_add_color_stop_rgba(along, 0, 1, 1, 1, 0);
                        cairo_pattern_add_color_stop_rgba(along, 0.12, 1, 1, 1, 1);
                        cairo_pattern_add_color_stop_rgba(along, 0.88, 1, 1, 1, 1);
                        cairo_pattern_add_color_stop_rgba(along, 1, 1, 1, 1, 0);
                        Surface beam = layer(640, 80, [](cairo_t* l) {
                            cairo_pattern_t* across = cairo_pattern_create_linear(0, 0, 0, 80);
                            cairo_pattern_add_color_stop_rgba(across, 0, 0.4, 0.8, 1, 0);
                            cairo_pattern_add_color_stop_rgba(across, 0.3, 0.5, 0.85, 1, 0.6);
                            cairo_pattern_add_color_stop_rgba(across, 0.45, 1, 1, 1, 1);
                            cairo_pattern_add_color_stop_rgba(across, 0.55, 1, 1, 1, 1);
                            cairo_pattern_add_color_stop_rgba(across, 0.7, 0.5, 0.85, 1, 0.6);
                            cairo_pattern_add_color_stop_rgba(across, 1, 0.4, 0.8, 1, 0);
                            cairo_set_source(l, across);
                            cairo_paint(l);
                            cairo_pattern_destroy(across);
                        });
                        cairo_set_source_surface(cr, beam.get(), 0, 0);
                        // Only the alpha of the mask counts, and it multiplies the beam's own. The
                        // ends fade over 0.12 of the length, 76.8 pixels: at x = 38.4 the mask is
                        // 0.5, so the white core is drawn at half strength.
                        cairo_mask(cr, along);
                        cairo_pattern_destroy(along);
                    }});
    // Energy released by a super gem: grows from 0.5 to 1.6 (shown up to 128 points).
    list.push_back({"gp_bombEnegry.png", 80, 80, [](cairo_t* cr) {
                        setRadialGradient(cr, 40, 40, 40, {1, 0.9, 0.6, 0.8}, {1, 0.5, 0.2, 0});
                        cairo_paint(cr);
                        rays(cr, 40, 40, 6, 40, 12, 0.12, {1, 1, 0.85, 1}, 0.1);
                        cairo_arc(cr, 40, 40, 22, 0, 2 * M_PI);
                        cairo_set_line_width(cr, 3);
                        cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
                        cairo_stroke(cr);
                        setRadialGradient(cr, 40, 40, 14, {1, 1, 1, 1}, {1, 1, 1, 0});
                        cairo_paint(cr);
                    }});
    // The flash where a bomb or super gem is formed: shown at 1.4 shrinking to 0.
    list.push_back({"gp_bombForm.png", 56, 56, [](cairo_t* cr) {
                        setRadialGradient(cr, 28, 28, 28, {1, 1, 0.9, 0.9}, {1, 0.8, 0.3, 0});
                        cairo_paint(cr);
                        // Eight rays are 45 degrees apart; a phase of half that step keeps them
                        // off the horizontal and vertical axes.
                        rays(cr, 28, 28, 3, 28, 8, 0.14, {1, 1, 1, 1}, M_PI / 8);
                    }});
}

}  // namespace assetgen
