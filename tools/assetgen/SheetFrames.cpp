// The frames of the gem sheet "tiles_default": gems and their highlights (drawn for a 40-point
// gem at 80 pixels; the game scales them by width), the super ring, the time-bonus badge, the
// hint sign and the heads-up display's labels and bars.
#include <cmath>
#include <cstdio>

#include "Gems.h"
#include "Pack.h"
#include "Symbols.h"
#include "Ui.h"

namespace assetgen {

namespace {

constexpr int kGemPixels = 80;
// Around the centre (40, 39) this radius spans 7 to 73 across and 6 to 72 down, which leaves a
// margin inside the 80 pixels.
constexpr double kGemRadius = 33;

// The pattern must hold exactly one int conversion; "gp_gem%02d.png" with 3 gives "gp_gem03.png".
// Results longer than 63 characters are cut.
std::string numbered(const char* pattern, int n) {
    char buf[64];
    std::snprintf(buf, sizeof buf, pattern, n);
    return buf;
}

// Text size follows the height, 24.8 for a 40-pixel label, and w - 4 leaves 2 pixels free at
// either side.
void hudLabel(cairo_t* cr, const std::string& text, int w, int h) {
    TextStyle st = headingText(h * 0.62);
    st.shadowBlur = 2;
    drawText(cr, text, 2, h * 0.5, st, Align::Left, w - 4);
}

// A glossy rounded bar the length of the picture, inset by `inset` pixels.
void bar(cairo_t* cr, int w, int h, const Rgba& top, const Rgba& bottom, double inset) {
    // Half the inset height makes the ends semicircles: h = 28 with inset 2 gives r = 12.
    double r = (h - 2 * inset) / 2;
    roundedRect(cr, inset, inset, w - 2 * inset, h - 2 * inset, r);
    setVerticalGradient(cr, inset, h - inset, top, bottom);
    cairo_fill(cr);
    glossRoundedRect(cr, inset, inset, w - 2 * inset, h - 2 * inset, r, 0.6);
    // cairo_fill consumed the first path, so the outline needs it again. Its 2-pixel stroke
    // reaches 1 pixel beyond the path, which is why the inset has to be at least 1.
    roundedRect(cr, inset, inset, w - 2 * inset, h - 2 * inset, r);
    setColor(cr, withAlpha(shade(bottom, -0.5), 0.9));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

}  // namespace

// Each entry holds a file name, a width, a height and a function that draws into a picture of that
// size. Sizes repeated inside a drawing function have to match the entry's own.
void addSheetFrames(PictureList& list) {
    list.push_back({"transparent1Pixel.png", 1, 1, [](cairo_t*) {}});
    for (int t = 0; t < kGemTypes; ++t) {
        // File numbers start at 01 while drawGem takes the type from zero. The type is captured by
        // value, so the function doesn't depend on the loop variable still existing.
        list.push_back({numbered("gp_gem%02d.png", t + 1), kGemPixels, kGemPixels,
                        [t](cairo_t* cr) { drawGem(cr, t, 40, 39, kGemRadius); }});
        // Same centre and radius as the plain gem, so the two pictures line up when laid over each
        // other.
        list.push_back({numbered("gp_highlightGem%02d.png", t + 1), kGemPixels, kGemPixels,
                        [t](cairo_t* cr) { drawGem(cr, t, 40, 39, kGemRadius, true); }});
    }
    // The super ring: white (the game tints it with the gem's colour), centred on the point
    // the game turns it around, anchor (0.46, 0.41) from the lower left.
    list.push_back({"gp_gemSuper.png", 112, 112, [](cairo_t* cr) {
                        // The anchor counts from the bottom but cairo's y runs down, hence 112 -
                        // 45.92 = 66.08 for cy. The 7-pixel stroke below reaches 66.08 + 44.5 =
                        // 110.58, so there is little room for a larger r.
                        double cx = 0.46 * 112, cy = 112 - 0.41 * 112, r = 41;
                        softShape(
                            cr, 112, 112,
                            [&](cairo_t* c) {
                                cairo_arc(c, cx, cy, r + 5, 0, 2 * M_PI);
                                // Running the inner circle the opposite way cancels the winding
                                // inside it, so under cairo's default fill rule the shape is a
                                // ring and not a disc.
                                cairo_arc_negative(c, cx, cy, r - 5, 2 * M_PI, 0);
                            },
                            {1, 1, 1, 0.9}, 0, 0, 8);
                        for (int i = 0; i < 6; ++i) {
                            // Each of the six segments has a 60-degree slot but stops 0.3 radians
                            // short of it, leaving a gap of about 12 pixels along the ring.
                            double a0 = i * M_PI / 3 + 0.12, a1 = a0 + M_PI / 3 - 0.3;
                            // Drops any leftover current point, from which cairo_arc would
                            // otherwise draw a joining line.
                            cairo_new_path(cr);
                            cairo_arc(cr, cx, cy, r, a0, a1);
                            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
                            cairo_set_line_width(cr, 7);
                            cairo_set_source_rgba(cr, 1, 1, 1, 1);
                            cairo_stroke(cr);
                            // Half of the 0.3 gap past the segment's end, so the dot sits midway
                            // between two segments.
                            double am = a1 + 0.15;
                            cairo_arc(cr, cx + std::cos(am) * r, cy + std::sin(am) * r, 3, 0,
                                      2 * M_PI);
                            cairo_fill(cr);
                        }
                        cairo_arc(cr, cx, cy, r - 9, 0, 2 * M_PI);
                        cairo_set_line_width(cr, 1.5);
                        cairo_set_source_rgba(cr, 1, 1, 1, 0.7);
                        cairo_stroke(cr);
                    }});
    list.push_back({"gp_timeBonus.png", 34, 34,
                    [](cairo_t* cr) { symbol::clock(cr, 17, 17, 36, hex(0x3FA9FF)); }});
    list.push_back({"gp_hint.png", 80, 80, [](cairo_t* cr) {
                        double c = 40;
                        softShape(
                            cr, 80, 80,
                            [&](cairo_t* k) {
                                // The halo covers radii 27 to 33, evenly about the sharp 30-pixel
                                // circle drawn over it.
                                cairo_arc(k, c, c, 33, 0, 2 * M_PI);
                                cairo_arc_negative(k, c, c, 27, 2 * M_PI, 0);
                            },
                            {1, 0.95, 0.6, 1}, 0, 0, 6);
                        cairo_arc(cr, c, c, 30, 0, 2 * M_PI);
                        cairo_set_line_width(cr, 3);
                        cairo_set_source_rgba(cr, 1, 1, 0.85, 1);
                        cairo_stroke(cr);
                        for (int i = 0; i < 4; ++i) {
                            cairo_save(cr);
                            cairo_translate(cr, c, c);
                            // Turns the arrowheads onto the diagonals, where they have room: on
                            // the axes the 38-pixel arms plus half the stroke would reach 40.5,
                            // past the picture's edge at 40.
                            cairo_rotate(cr, i * M_PI / 2 + M_PI / 4);
                            cairo_move_to(cr, 38, -8);
                            // The tip is nearer the centre than the arms, so each arrowhead points
                            // inward.
                            cairo_line_to(cr, 28, 0);
                            cairo_line_to(cr, 38, 8);
                            // The path isn't part of the saved state, so it survives the restore
                            // and is stroked where the rotation put it.
                            cairo_restore(cr);
                            cairo_set_line_width(cr, 5);
                            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
                            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
                            cairo_set_source_rgba(cr, 1, 0.9, 0.4, 1);
                            cairo_stroke(cr);
                        }
                    }});
    list.push_back({"gp_lblLevel.png", 88, 40, [](cairo_t* cr) { hudLabel(cr, "Level", 88, 40); }});
    list.push_back(
        {"gp_lblHighScore.png", 176, 40, [](cairo_t* cr) { hudLabel(cr, "High Score", 176, 40); }});
    list.push_back({"gp_lblCoins.png", 40, 40, [](cairo_t* cr) { symbol::coin(cr, 20, 20, 40); }});
    list.push_back({"gp_lvBar.png", 640, 28,
                    [](cairo_t* cr) { bar(cr, 640, 28, hex(0xB4FF8A), hex(0x1FA84A), 2); }});
    list.push_back({"fire.png", 64, 64, [](cairo_t* cr) {
                        // Both colours are white and differ only in alpha, so the glow fades
                        // without darkening.
                        setRadialGradient(cr, 32, 32, 31, {1, 1, 1, 1}, {1, 1, 1, 0});
                        cairo_paint(cr);
                    }});
    list.push_back({"gp_timeBarHolder.png", 640, 48, [](cairo_t* cr) {
                        // Radius 22 is half the 44-pixel height, giving round ends; the 2-pixel
                        // inset holds the 1.5 pixels of stroke that fall outside the path.
                        roundedRect(cr, 2, 2, 636, 44, 22);
                        setVerticalGradient(cr, 2, 46, hex(0x0A0C24, 0.9), hex(0x23264E, 0.9));
                        // Keeps the path for the stroke below; the gradient set in between
                        // replaces the fill's source.
                        cairo_fill_preserve(cr);
                        cairo_set_line_width(cr, 3);
                        setVerticalGradient(cr, 2, 46, hex(0x000000, 0.8), hex(0xA8B8FF, 0.8));
                        cairo_stroke(cr);
                    }});
    // Progress and flash share the holder's 640-pixel length so the flash lines up with the
    // bar at any scale; the visible bar sits 10 pixels in from either end.
    list.push_back({"gp_timeBarProgress.png", 640, 30, [](cairo_t* cr) {
                        // The shift of 8 plus the bar's own inset of 2 makes the 10-pixel margin:
                        // the shape runs from 10 to 630.
                        cairo_translate(cr, 8, 0);
                        bar(cr, 624, 30, hex(0x8CF4FF), hex(0x1676E0), 2);
                    }});
    list.push_back({"gp_timeBarEffect.png", 640, 30, [](cairo_t* cr) {
                        // Matches the progress bar's outline: 620 is 624 less two insets, and 13
                        // is the radius bar() computes for height 30. Changing either picture
                        // means changing the other.
                        roundedRect(cr, 10, 2, 620, 26, 13);
                        setVerticalGradient(cr, 2, 28, {1, 1, 1, 0.95}, {1, 1, 0.8, 0.6});
                        cairo_fill(cr);
                    }});
}

}  // namespace assetgen
