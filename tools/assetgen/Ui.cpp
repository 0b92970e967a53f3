/*
 * Paints buttons and panels as stacked layers on a cairo context and supplies the text styles used
 * with them. Each body starts with a soft shadow, and later layers cover parts of earlier ones, so
 * the drawing order matters. button calls buttonBody, then derives the same box again through
 * bodyBox to place the icon and the word, which drawText shrinks if it is too wide. Button
 * measurements are mainly fractions of the body's size, while glassPanel uses fixed line widths.
 */
#include "Ui.h"

#include <cmath>

namespace assetgen {

namespace tone {
const Tone amber{hex(0xFFC93C), hex(0xF07800), hex(0x7A3000)};
const Tone teal{hex(0x52E6D2), hex(0x0C8FA0), hex(0x05485A)};
const Tone violet{hex(0xB98CFF), hex(0x6236D0), hex(0x2C0E70)};
const Tone green{hex(0x9BE85A), hex(0x2B9A2C), hex(0x124C14)};
const Tone rose{hex(0xFF8096), hex(0xD02650), hex(0x6A0A24)};
const Tone grey{hex(0xC9CCD6), hex(0x6C7182), hex(0x30333C)};
const Tone blue{hex(0x74B4FF), hex(0x2354D8), hex(0x0C2270)};
}  // namespace tone

namespace {

struct Box {
    double x, y, w, h, r;
};

// Leaves more room below the body than above it, for the shadow. For 300 by 100, m is 5 and the
// box is 290 by 89 at (5, 3), with 8 pixels left underneath. A negative radius selects 0.38 of the
// body height, here 33.82; zero gives square corners.
Box bodyBox(int w, int h, double radius) {
    double m = std::max(2.0, h * 0.05);
    Box b{m, m * 0.6, w - 2 * m, h - m * 2.2, 0};
    b.r = radius >= 0 ? radius : b.h * 0.38;
    return b;
}

}  // namespace

void buttonBody(cairo_t* cr, int w, int h, const Tone& t, double radius) {
    Box b = bodyBox(w, h, radius);
    auto body = [&](cairo_t* c) { roundedRect(c, b.x, b.y, b.w, b.h, b.r); };
    softShape(cr, w, h, body, {0, 0, 0, 0.5}, b.h * 0.02, b.h * 0.07,
              int(std::max(2.0, b.h * 0.08)));
    body(cr);
    setColor(cr, t.edge);
    cairo_fill(cr);
    double e = std::max(2.0, b.h * 0.045);
    // The inset leaves a ring of the edge colour showing, and taking e off the radius keeps the
    // inner corners concentric with the outer ones.
    roundedRect(cr, b.x + e, b.y + e, b.w - 2 * e, b.h - 2 * e, b.r - e);
    setVerticalGradient(cr, b.y, b.y + b.h, t.top, t.bottom);
    // Keeps the inset path so that the rim can be stroked along it.
    cairo_fill_preserve(cr);
    // Light rim along the top left, shade along the bottom.
    cairo_pattern_t* rim = cairo_pattern_create_linear(b.x, b.y, b.x + b.w * 0.3, b.y + b.h);
    cairo_pattern_add_color_stop_rgba(rim, 0, 1, 1, 1, 0.85);
    cairo_pattern_add_color_stop_rgba(rim, 0.55, 1, 1, 1, 0.1);
    cairo_pattern_add_color_stop_rgba(rim, 1, 0, 0, 0, 0.25);
    cairo_set_source(cr, rim);
    cairo_set_line_width(cr, e * 0.9);
    cairo_stroke(cr);
    cairo_pattern_destroy(rim);
    glossRoundedRect(cr, b.x + e, b.y + e, b.w - 2 * e, b.h - 2 * e, b.r - e, 0.55);
}

TextStyle buttonText(const Tone& t, double size) {
    TextStyle s;
    s.face = Face::SansBold;
    s.size = size;
    s.fill = hex(0xFFFFFF);
    s.fillBottom = hex(0xFFF1D6);
    s.outline = t.edge;
    s.outlineWidth = std::max(1.5, size * 0.09);
    s.shadow = {0, 0, 0, 0.45};
    s.shadowOffset = std::max(1.0, size * 0.06);
    s.shadowBlur = int(std::max(2.0, size * 0.08));
    return s;
}

void button(cairo_t* cr, int w, int h, const Tone& t, const std::string& word,
            const std::function<void(cairo_t*, double, double, double)>& icon, double textSize) {
    buttonBody(cr, w, h, t);
    // The radius of -1 matches the default used by buttonBody above, so this is the box just
    // painted.
    Box b = bodyBox(w, h, -1);
    double size = textSize > 0 ? textSize : b.h * 0.5;
    double left = b.x + b.h * 0.25, right = b.x + b.w - b.h * 0.25;
    if (icon) {
        icon(cr, b.x + b.h * 0.55, b.y + b.h * 0.5, b.h * 0.62);
        // With a body at x 5 and height 89, the icon is centred at 53.95 and about 55 wide, ending
        // near 81.5. The word area starts at 89.55, leaving a gap of about 8.
        left = b.x + b.h * 0.95;
    }
    drawText(cr, word, (left + right) / 2, b.y + b.h * 0.5, buttonText(t, size), Align::Centre,
             right - left);
}

void roundButton(cairo_t* cr, int size, const Tone& t,
                 const std::function<void(cairo_t*, double, double, double)>& icon) {
    double m = size * 0.06, d = size - 2 * m;
    // For size 100, m is 6, the radius 42.8 and the centre height 48.2, so the disc spans 5.4 to
    // 91 and the larger gap is below, where the shadow falls.
    double cx = size / 2.0, cy = m + d / 2 - m * 0.3, r = d / 2 - m * 0.2;
    auto disc = [&](cairo_t* c) { cairo_arc(c, cx, cy, r, 0, 2 * M_PI); };
    softShape(cr, size, size, disc, {0, 0, 0, 0.5}, r * 0.02, r * 0.08, int(r * 0.12));
    disc(cr);
    setColor(cr, t.edge);
    cairo_fill(cr);
    double e = r * 0.07;
    cairo_arc(cr, cx, cy, r - e, 0, 2 * M_PI);
    setRadialGradient(cr, cx - r * 0.35, cy - r * 0.45, r * 1.5, t.top, t.bottom);
    cairo_fill(cr);
    // gloss cap
    cairo_save(cr);
    cairo_arc(cr, cx, cy, r - e, 0, 2 * M_PI);
    cairo_clip(cr);
    // The scale turns the circle into a flat ellipse. Restoring resets the matrix but not the
    // path, so the gradient that follows uses unscaled coordinates.
    cairo_save(cr);
    cairo_translate(cr, cx, cy - r * 0.38);
    cairo_scale(cr, 1.0, 0.62);
    cairo_arc(cr, 0, 0, r * 0.78, 0, 2 * M_PI);
    cairo_restore(cr);
    setVerticalGradient(cr, cy - r, cy, {1, 1, 1, 0.6}, {1, 1, 1, 0.05});
    cairo_fill(cr);
    cairo_restore(cr);
    // Called without a test, unlike in button, so the caller must pass a callable; an empty
    // std::function throws.
    icon(cr, cx, cy, r * 1.15);
}

void glassPanel(cairo_t* cr, double x, double y, double w, double h, double radius, const Rgba& top,
                const Rgba& bottom, const Rgba& rim) {
    cairo_surface_t* target = cairo_get_target(cr);
    int tw = cairo_image_surface_get_width(target), th = cairo_image_surface_get_height(target);
    auto body = [&](cairo_t* c) { roundedRect(c, x, y, w, h, radius); };
    softShape(cr, tw, th, body, {0, 0, 0, 0.55}, 0, radius * 0.2, int(radius * 0.35));
    body(cr);
    setVerticalGradient(cr, y, y + h, top, bottom);
    cairo_fill(cr);
    cairo_save(cr);
    body(cr);
    // Confines the highlight to the rounded body, because cairo_paint would otherwise cover the
    // whole target. The restore below lifts the clip.
    cairo_clip(cr);
    setRadialGradient(cr, x + w * 0.2, y, w * 0.9, {1, 1, 1, 0.12}, {1, 1, 1, 0});
    cairo_paint(cr);
    cairo_restore(cr);
    roundedRect(cr, x + 3, y + 3, w - 6, h - 6, radius - 3);
    cairo_pattern_t* p = cairo_pattern_create_linear(x, y, x + w * 0.4, y + h);
    cairo_pattern_add_color_stop_rgba(p, 0, rim.r, rim.g, rim.b, rim.a);
    cairo_pattern_add_color_stop_rgba(p, 1, rim.r, rim.g, rim.b, rim.a * 0.35);
    cairo_set_source(cr, p);
    // Dropping this reference before the stroke is fine because the context holds its own.
    cairo_pattern_destroy(p);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    body(cr);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.6);
    // Reaches 1 pixel inside the border, just where the 4-wide rim, centred 3 pixels in, begins.
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

TextStyle headingText(double size) {
    TextStyle s;
    s.face = Face::SansBold;
    s.size = size;
    s.fill = hex(0xFFF4B8);
    s.fillBottom = hex(0xFFB81C);
    s.outline = hex(0x5A2400);
    s.outlineWidth = std::max(2.0, size * 0.08);
    s.shadow = {0, 0, 0, 0.6};
    s.shadowOffset = size * 0.06;
    // The added 1 keeps the blur from reaching zero at small sizes: 32 gives 4, and 9 gives 1.
    s.shadowBlur = int(size * 0.1) + 1;
    return s;
}

}  // namespace assetgen
