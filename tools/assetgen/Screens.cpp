// The pictures of the screens: backdrops, the title, the board, dialogs, rows and every
// button, each sized for the place its screen gives it (pictures are shown at half size, so a
// 400 x 96 button fills 200 x 48 points of the 320 x 480 frame).
#include <cmath>
#include <cstdio>

#include "Backdrops.h"
#include "Gems.h"
#include "Pack.h"
#include "Symbols.h"
#include "Ui.h"

namespace assetgen {

namespace {

using Icon = std::function<void(cairo_t*, double, double, double)>;

// Entry i is the backdrop of gp_bg picture i + 1, so reordering the table swaps the game's
// backgrounds. The loop in addScreenPictures counts to the same 7.
const Mood kGameMoods[7] = {
    {hex(0x06204A), hex(0x010614), hex(0x1CA0C0), hex(0x2050D0), Sparkles::Bubbles, "abyss"},
    {hex(0x2C0C50), hex(0x07021A), hex(0xB040D0), hex(0x6A30F0), Sparkles::Stars, "amethyst"},
    {hex(0x073424), hex(0x010B06), hex(0x30B070), hex(0x90D040), Sparkles::Fireflies, "grove"},
    {hex(0x360A06), hex(0x0A0202), hex(0xB8400F), hex(0xE08030), Sparkles::Embers, "ember"},
    {hex(0x041C2E), hex(0x01050C), hex(0x30E0A0), hex(0x40A0F0), Sparkles::Aurora, "aurora"},
    {hex(0x0C0C36), hex(0x020212), hex(0x6040E8), hex(0xE04090), Sparkles::Nebula, "nebula"},
    {hex(0x3C0A2A), hex(0x0A0208), hex(0xF05A9A), hex(0xA040D0), Sparkles::Petals, "rose"},
};

// Makes a picture that is written without an alpha channel. The drawing has to cover the whole
// area with solid colour, since any transparency left in it is dropped when the file is written.
Picture opaque(const std::string& name, int w, int h, std::function<void(cairo_t*)> draw) {
    return {name, w, h, std::move(draw), true};
}

// The closure copies the name, size, tone, word and icon, because it runs after this call has
// returned and its references may be gone. Without an icon, an empty function is handed on to
// button.
void addButton(PictureList& list, const std::string& name, int w, int h, const Tone& t,
               const std::string& word, Icon icon = {}) {
    list.push_back({name, w, h, [=](cairo_t* cr) { button(cr, w, h, t, word, icon); }});
}

// Like addButton, but square and without a word; the one size is used for the surface and for the
// drawing.
void addRound(PictureList& list, const std::string& name, int size, const Tone& t, Icon icon) {
    list.push_back({name, size, size, [=](cairo_t* cr) { roundButton(cr, size, t, icon); }});
}

// The arrow is turned by half a circle and centred at 45 percent of the height, a little above the
// middle: 31.5 of 70 pixels, in line with the words at y 31 on the leaderboard's small buttons.
void backArrowButton(cairo_t* cr, int w, int h) {
    buttonBody(cr, w, h, tone::rose);
    symbol::arrow(cr, w / 2.0, h * 0.45, h * 0.7, M_PI, hex(0xFFFFFF));
}

// White text on dialogs and rows.
TextStyle bodyText(double size) {
    TextStyle s;
    s.face = Face::SansBold;
    s.size = size;
    s.fill = hex(0xFFFFFF);
    s.fillBottom = hex(0xE4E8FF);
    s.outline = hex(0x10082A);
    // The outline grows with the text but stays at least 1.5 pixels wide, so small text keeps a
    // visible edge: size 26 gives 1.82, while size 20 would give 1.4 and is raised to 1.5.
    s.outlineWidth = std::max(1.5, size * 0.07);
    s.shadow = {0, 0, 0, 0.5};
    s.shadowOffset = 2;
    return s;
}

void title(cairo_t* cr, int w, int h) {
    // "Lumora" in gold over a soft violet glow, its "o" a round brilliant, a shine over the
    // upper half of the letters, a few stars.
    TextStyle st;
    st.face = Face::CondensedBold;
    st.size = h * 0.62;
    st.fill = hex(0xFFF6C0);
    st.fillBottom = hex(0xFFA818);
    st.outline = hex(0x3A0C5A);
    st.outlineWidth = h * 0.045;
    // The baseline is needed to seat the gem among the letters. At h = 220 the text size is 136.4
    // and cy is 96.8, which puts the baseline at about 146.5.
    const double cy = h * 0.44, baseline = cy + st.size * 0.729 / 2;
    // The "o" is measured but not drawn: its width is the gap kept for the gem, and it counts in
    // the total that centres the word.
    double lum = textWidth("Lum", st), o = textWidth("o", st), ra = textWidth("ra", st);
    const double left = (w - lum - o - ra) / 2;
    softShape(
        cr, w, h,
        [&](cairo_t* c) {
            // The unit circle is built under a scaled matrix to get an ellipse, 201.6 by 52.8
            // pixels in radius for the 560 x 220 title. Restoring the matrix leaves the path as it
            // is, so only the shape is stretched, not what is later done with it.
            cairo_save(c);
            cairo_translate(c, w / 2.0, h * 0.45);
            cairo_scale(c, w * 0.36, h * 0.24);
            cairo_arc(c, 0, 0, 1, 0, 2 * M_PI);
            cairo_restore(c);
        },
        hex(0xB050FF, 0.5), 0, 0, int(h * 0.22));
    // Draws the two pieces of the word around the gap. Shadow, letters and shine all go through
    // it, so they line up exactly apart from the offset asked for.
    auto letters = [&](const TextStyle& style, double dx, double dy) {
        drawText(cr, "Lum", left + dx, cy + dy, style, Align::Left);
        drawText(cr, "ra", left + lum + o + dx, cy + dy, style, Align::Left);
    };
    // With fill and outline in one dark colour the copy becomes a flat silhouette. It is drawn
    // first, 4.4 pixels right and 8.8 down at h = 220, so that the gold letters cover most of it.
    TextStyle shadow = st;
    shadow.fill = shadow.fillBottom = shadow.outline = hex(0x1A0630);
    letters(shadow, h * 0.02, h * 0.04);
    letters(st, 0, 0);
    // The shine has no outline, so it lightens the faces of the letters and leaves their dark
    // border alone.
    TextStyle shine = st;
    shine.outlineWidth = 0;
    shine.fill = {1, 1, 1, 0.55};
    shine.fillBottom = {1, 1, 1, 0};
    cairo_save(cr);
    // Cuts the shine off at y 85.8 for h = 220, above the middle of the letters at 96.8. The
    // restore after it frees the rest of the picture for the gem, the subtitle and the stars.
    cairo_rectangle(cr, 0, 0, w, cy - h * 0.05);
    cairo_clip(cr);
    letters(shine, 0, 0);
    cairo_restore(cr);
    const double xHeight = st.size * 0.55;
    // The gem is centred in the gap and half an x-height above the baseline: 146.5 - 37.5 = 109 at
    // h = 220, with half the width of the "o" as its size.
    drawGem(cr, 0, left + lum + o / 2, baseline - xHeight / 2, o * 0.5);
    TextStyle sub = bodyText(h * 0.13);
    sub.fill = hex(0xF4E8FF);
    sub.fillBottom = hex(0xC8A8FF);
    drawText(cr, "GEM  PUZZLE", w / 2.0, h * 0.86, sub, Align::Centre);
    // The first entry names std::tuple so that the type of the list can be deduced; the plain
    // braces after it convert to that type. Positions are fractions of the picture, sizes
    // fractions of its height: the first star lies at (56, 35.2) with size 66.
    for (auto [x, y, s] : {std::tuple{0.1, 0.16, 0.3}, {0.88, 0.2, 0.24}, {0.78, 0.72, 0.18}})
        symbol::star(cr, w * x, h * y, h * s, hex(0xFFF6C0));
}

// Horizontal places are fractions of the width, heights and sizes fractions of the height. The
// gems are painted from left to right, so where two overlap the right one is in front.
void gemCluster(cairo_t* cr, int w, int h) {
    struct G {
        int type;
        double x, y, r;
    };
    const G gems[] = {{3, 0.08, 0.6, 0.27}, {1, 0.21, 0.42, 0.3}, {5, 0.35, 0.55, 0.3},
                      {0, 0.5, 0.42, 0.36}, {7, 0.65, 0.55, 0.3}, {2, 0.79, 0.42, 0.3},
                      {8, 0.92, 0.6, 0.27}};
    for (const G& g : gems) drawGem(cr, g.type, w * g.x, h * g.y, h * g.r);
}

void boardWell(cairo_t* cr, int w, int h) {
    // Shown at half size centred at (160, 252), this spans 76..428 points: the board (82..402)
    // sits on a 12-pixel lip, and the strip above holds a glass slot centred on the level bar
    // (y 417), which is drawn behind the frame and shows through.
    const double well = 640, lip = 12, top = h - well - lip;
    // For 640 x 704 the well starts at y 52 and ends at 692, with the strip for the slot above it
    // and the lip below. The eight cells of 80 fill the whole width.
    roundedRect(cr, 0, 0, w, h, 22);
    setVerticalGradient(cr, 0, h, hex(0x3A3A7A, 0.95), hex(0x1A1A40, 0.95));
    cairo_fill(cr);
    // the slot: 22 pixels (11 points) below the top, the bar's height
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    roundedRect(cr, 6, 7, w - 12, 30, 15);
    cairo_fill(cr);
    // Normal painting has to come back here, or everything drawn after the slot would erase the
    // frame as well. The glass that follows is mostly transparent, so the hole still lets the bar
    // through.
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    roundedRect(cr, 6, 7, w - 12, 30, 15);
    setVerticalGradient(cr, 7, 37, hex(0x000000, 0.35), hex(0x000000, 0.1));
    // The path is kept after filling so that the stroke below runs along the very same outline.
    cairo_fill_preserve(cr);
    setColor(cr, hex(0xA8B4FF, 0.7));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    glossRoundedRect(cr, 6, 7, w - 12, 30, 15, 0.25);
    // the 8 x 8 well
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c) {
            double x = c * 80, y = top + r * 80;
            cairo_rectangle(cr, x, y, 80, 80);
            setColor(cr, (r + c) % 2 ? hex(0x0A0A22, 0.62) : hex(0x18184A, 0.55));
            cairo_fill(cr);
            // A faint patch of light, 4 pixels in from each side of the cell and centred towards
            // its upper left, gives the square a slight depth without changing its chequered
            // colour.
            roundedRect(cr, x + 4, y + 4, 72, 72, 14);
            setRadialGradient(cr, x + 30, y + 28, 60, hex(0xFFFFFF, 0.06), hex(0xFFFFFF, 0.0));
            cairo_fill(cr);
        }
    // inner shadow along the top of the well and a rim around everything
    cairo_rectangle(cr, 0, top, w, 18);
    // Painted after the cells so that the shadow falls on them; it fades to nothing over the first
    // 18 pixels of the well.
    setVerticalGradient(cr, top, top + 18, hex(0x000000, 0.45), hex(0x000000, 0));
    cairo_fill(cr);
    // The line is 3 pixels wide and its path lies 1.5 pixels inside, so the rim ends exactly at
    // the picture's edge and none of it is cut off.
    roundedRect(cr, 1.5, 1.5, w - 3, h - 3, 21);
    cairo_set_line_width(cr, 3);
    setVerticalGradient(cr, 0, h, hex(0xC8D0FF, 0.8), hex(0x5058A0, 0.8));
    cairo_stroke(cr);
}

// The panel keeps a margin of 8 pixels at the sides, 6 above and 14 below: at 560 x 520 it is 544
// x 500 and ends at y 506.
void dialogPanel(cairo_t* cr, int w, int h) {
    glassPanel(cr, 8, 6, w - 16, h - 20, 34, hex(0x2E2A78, 0.96), hex(0x121040, 0.96),
               hex(0xB8C4FF, 0.9));
}

// Places are derived from the height: in a 70-pixel row the icon is centred at x 38.5 and the word
// starts at x 70. With its width limited to 200 the word ends by x 270, and the rest of the row
// stays free.
void settingRow(cairo_t* cr, int w, int h, const std::string& word, const Icon& icon) {
    roundedRect(cr, 4, 4, w - 8, h - 8, (h - 8) / 2.0);
    setColor(cr, hex(0x000000, 0.25));
    cairo_fill(cr);
    icon(cr, h * 0.55, h / 2.0, h * 0.62);
    drawText(cr, word, h * 1.0, h / 2.0, bodyText(h * 0.4), Align::Left, 200);
}

void noteIcon(cairo_t* cr, double cx, double cy, double s) {
    cairo_arc(cr, cx - s * 0.16, cy + s * 0.22, s * 0.13, 0, 2 * M_PI);
    // Without a new sub-path, the second arc would be joined to the first note head by a straight
    // line.
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx + s * 0.22, cy + s * 0.14, s * 0.13, 0, 2 * M_PI);
    symbol::ink(cr, hex(0xFFE070), hex(0x1E1430), s * 0.04);
    // The stems and the beam are one open line, stroked separately from the heads. It goes up from
    // the right side of the left head, across, and down to the right head.
    cairo_move_to(cr, cx - s * 0.05, cy + s * 0.22);
    cairo_line_to(cr, cx - s * 0.05, cy - s * 0.3);
    cairo_line_to(cr, cx + s * 0.33, cy - s * 0.38);
    cairo_line_to(cr, cx + s * 0.33, cy + s * 0.14);
    cairo_set_line_width(cr, s * 0.07);
    setColor(cr, hex(0xFFE070));
    cairo_stroke(cr);
}

void speakerIcon(cairo_t* cr, double cx, double cy, double s) {
    cairo_move_to(cr, cx - s * 0.34, cy - s * 0.12);
    cairo_line_to(cr, cx - s * 0.16, cy - s * 0.12);
    cairo_line_to(cr, cx + s * 0.04, cy - s * 0.3);
    cairo_line_to(cr, cx + s * 0.04, cy + s * 0.3);
    cairo_line_to(cr, cx - s * 0.16, cy + s * 0.12);
    cairo_line_to(cr, cx - s * 0.34, cy + s * 0.12);
    cairo_close_path(cr);
    symbol::ink(cr, hex(0x9FE8FF), hex(0x1E1430), s * 0.04);
    for (int i = 1; i <= 2; ++i) {
        // Each wave starts from an empty path, since an arc is otherwise joined by a line to the
        // point where the last drawing stopped. The two radii are 0.14 s and 0.28 s, and both
        // waves open 0.8 radians to either side of the horizontal.
        cairo_new_path(cr);
        cairo_arc(cr, cx + s * 0.06, cy, s * 0.14 * i, -0.8, 0.8);
        cairo_set_line_width(cr, s * 0.06);
        setColor(cr, hex(0x9FE8FF));
        cairo_stroke(cr);
    }
}

// Two curves between the leaf's tips: one goes from the lower left to the upper right along the
// top, the other comes back along the belly to the starting point.
void leafIcon(cairo_t* cr, double cx, double cy, double s) {
    cairo_move_to(cr, cx - s * 0.3, cy + s * 0.3);
    cairo_curve_to(cr, cx - s * 0.3, cy - s * 0.2, cx, cy - s * 0.35, cx + s * 0.34, cy - s * 0.34);
    cairo_curve_to(cr, cx + s * 0.32, cy, cx + s * 0.2, cy + s * 0.3, cx - s * 0.3, cy + s * 0.3);
    cairo_close_path(cr);
    symbol::ink(cr, hex(0x8BE04A), hex(0x1E1430), s * 0.04);
}

void bulbIcon(cairo_t* cr, double cx, double cy, double s) {
    cairo_arc(cr, cx, cy - s * 0.08, s * 0.26, 0, 2 * M_PI);
    symbol::ink(cr, hex(0xFFF080), hex(0x1E1430), s * 0.04);
    // The base comes after the glass and overlaps it by 0.02 s, so that no gap shows between the
    // two.
    roundedRect(cr, cx - s * 0.12, cy + s * 0.16, s * 0.24, s * 0.16, s * 0.04);
    symbol::ink(cr, hex(0xC8CCD8), hex(0x1E1430), s * 0.04);
}

// The corner radius is half the height, which makes the ends full half circles. The path lies 1
// pixel inside the picture, so the 2-pixel outline just fits. Bars that add a gloss repeat this
// inset: 478 x 26 with radius 13 for a 480 x 28 pill.
void pill(cairo_t* cr, int w, int h, const Rgba& top, const Rgba& bottom) {
    roundedRect(cr, 1, 1, w - 2, h - 2, (h - 2) / 2.0);
    setVerticalGradient(cr, 0, h, top, bottom);
    cairo_fill_preserve(cr);
    setColor(cr, hex(0x000000, 0.6));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

void knob(cairo_t* cr, int s, const Rgba& c) {
    // The 3 pixels around the disc hold the outer half of its 2-pixel outline and some of the
    // shadow. At size 44 the radius is 19 and the outline ends at 20.
    double r = s / 2.0 - 3;
    softShape(
        cr, s, s, [&](cairo_t* k) { cairo_arc(k, s / 2.0, s / 2.0 + 1, r, 0, 2 * M_PI); },
        {0, 0, 0, 0.5}, 0, 1, 3);
    cairo_arc(cr, s / 2.0, s / 2.0, r, 0, 2 * M_PI);
    setRadialGradient(cr, s * 0.38, s * 0.32, r * 1.5, hex(0xFFFFFF), c);
    cairo_fill_preserve(cr);
    setColor(cr, hex(0x30333C));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

// The light line along the top and the dark one along the bottom separate rows that touch. A slotX
// above 0 adds a round hollow for an icon; the leaderboard's rows pass 0 and get none. In a
// 110-pixel shop row the hollow has radius 46.2 around x 55, so it stays inside the row.
void row(cairo_t* cr, int w, int h, const Rgba& top, const Rgba& bottom, double slotX) {
    cairo_rectangle(cr, 0, 0, w, h);
    setVerticalGradient(cr, 0, h, top, bottom);
    cairo_fill(cr);
    cairo_rectangle(cr, 0, 0, w, 2);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.18);
    cairo_fill(cr);
    cairo_rectangle(cr, 0, h - 2, w, 2);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
    cairo_fill(cr);
    if (slotX > 0) {
        cairo_arc(cr, slotX, h / 2.0, h * 0.42, 0, 2 * M_PI);
        setRadialGradient(cr, slotX, h / 2.0, h * 0.42, hex(0x000000, 0.35), hex(0x000000, 0.1));
        cairo_fill(cr);
    }
}

// The plate is 4 pixels shorter than the picture, which leaves a clear strip below it. At 280 x 80
// the plate, the dark field and the coin all share the centre line y 38, and the field runs from x
// 60 to 268, to the right of the coin's centre at 34.
void coinPlate(cairo_t* cr, int w, int h) {
    pill(cr, w, h - 4, hex(0x1A1840, 0.95), hex(0x2A2860, 0.95));
    roundedRect(cr, 60, 10, w - 72, h - 24, (h - 24) / 2.0);
    setVerticalGradient(cr, 10, h - 14, hex(0x000000, 0.5), hex(0x000000, 0.2));
    cairo_fill(cr);
    symbol::coin(cr, 34, (h - 4) / 2.0, h * 0.8);
}

// The board's key and pad cursor: a glowing gold frame around one gem's cell (80 px, the
// middle of the picture). Picked, it burns white-hot, with an arrow out of each side for the
// ways the gem can go.
void cursorFrame(cairo_t* cr, int s, bool picked) {
    // For the 112-pixel picture the cell starts at 16. The 7-pixel band straddles the cell's
    // border, so it reaches from 12.5 on the outside to 19.5 on the inside.
    const double cell = 80, inset = (s - cell) / 2, band = 7, r = 14;
    const Rgba light = picked ? hex(0xFFFFFF) : hex(0xFFF4B8);
    const Rgba deep = picked ? hex(0x9FE8FF) : hex(0xFFB81C);
    const Rgba edge = picked ? hex(0x1A4A80) : hex(0x5A3400);
    // With the even-odd rule the inner rectangle cuts a hole in the outer one, so the gem in the
    // middle stays uncovered. The rule is set in here because the path is also built on the
    // context that softShape passes in.
    auto ring = [&](cairo_t* c) {
        cairo_set_fill_rule(c, CAIRO_FILL_RULE_EVEN_ODD);
        roundedRect(c, inset - band / 2, inset - band / 2, cell + band, cell + band, r + band / 2);
        roundedRect(c, inset + band / 2, inset + band / 2, cell - band, cell - band, r - band / 2);
    };
    softShape(cr, s, s, ring, withAlpha(deep, picked ? 1.0 : 0.85), 0, 0, picked ? 12 : 9);
    // Saved so that the even-odd rule does not carry over to the arrows drawn after the frame.
    cairo_save(cr);
    ring(cr);
    setColor(cr, edge);
    cairo_fill(cr);
    // The lit band inside the dark edge, brighter up-left.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    // The same ring with 1.5 pixels taken off both of its borders: 4 of the 7 pixels are lit and a
    // dark line remains on either side.
    roundedRect(cr, inset - band / 2 + 1.5, inset - band / 2 + 1.5, cell + band - 3,
                cell + band - 3, r + band / 2 - 1.5);
    roundedRect(cr, inset + band / 2 - 1.5, inset + band / 2 - 1.5, cell - band + 3,
                cell - band + 3, r - band / 2 + 1.5);
    cairo_pattern_t* shine = cairo_pattern_create_linear(inset, inset, inset + cell, inset + cell);
    cairo_pattern_add_color_stop_rgba(shine, 0, light.r, light.g, light.b, 1);
    cairo_pattern_add_color_stop_rgba(shine, 1, deep.r, deep.g, deep.b, 1);
    cairo_set_source(cr, shine);
    cairo_fill(cr);
    // The context holds its own reference to the pattern, so this one can be released after use;
    // leaving it out would leak the pattern.
    cairo_pattern_destroy(shine);
    cairo_restore(cr);
    if (!picked) return;
    // Four small arrows just outside the frame, one per side.
    const double mid = s / 2.0, reach = inset - band / 2 - 1.5, tip = 10;
    // Unit steps up, right, down and left. Swapping the two parts of a step and changing one sign
    // turns it by 90 degrees, which gives the corners of the arrow's base without a case for each
    // side.
    const double dirs[4][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
    for (const auto& d : dirs) {
        // The middle of the arrow's base. For 112 pixels mid is 56 and reach 11, so the upper
        // arrow has its base at y 11, from x 46 to 66, and its tip at y 1, just inside the
        // picture.
        const double bx = mid + d[0] * (mid - reach), by = mid + d[1] * (mid - reach);
        cairo_move_to(cr, bx + d[0] * tip, by + d[1] * tip);
        cairo_line_to(cr, bx - d[1] * tip, by + d[0] * tip);
        cairo_line_to(cr, bx + d[1] * tip, by - d[0] * tip);
        cairo_close_path(cr);
        symbol::ink(cr, light, edge, 1.5);
    }
}

void heading(cairo_t* cr, const std::string& text, double cx, double cy, double size,
             double maxWidth = 0) {
    drawText(cr, text, cx, cy, headingText(size), Align::Centre, maxWidth);
}

}  // namespace

// Queues the pictures without drawing them. The pixel size usually stands twice in an entry, once
// for the surface and once in the drawing call, and the two must be changed together, or the
// drawing is cut off or leaves an empty margin.
void addScreenPictures(PictureList& list) {
    // Main menu and loading.
    list.push_back(opaque("mm_bg.png", 640, 960, [](cairo_t* cr) {
        backdrop(
            cr, 640, 960,
            {hex(0x140A40), hex(0x3A1050), hex(0x7A3AD0), hex(0xF06A9A), Sparkles::Stars, "menu"});
        // crystal hills along the bottom, each peak lit on its left face
        Random rnd("hills");
        // The far layer is painted first, with its base at y 870, and the near one over it at 920,
        // darker and with heights cut to 60 percent. Far peaks top out between y 680 and 810, near
        // ones between 806 and 884, so both stay visible. Both draw from one generator, so an
        // extra random call changes the peaks after it.
        for (int layerIdx = 0; layerIdx < 2; ++layerIdx) {
            double base = 960 - 90 + layerIdx * 50, x = -20;
            Rgba top = layerIdx ? hex(0x24103C) : hex(0x4A2080),
                 bottom = layerIdx ? hex(0x08020F) : hex(0x14062A);
            // The row of peaks starts 20 pixels left of the picture and goes on until 20 past its
            // right edge, so neither side shows a gap. Each step is 0.8 of a peak's width, which
            // makes neighbours overlap.
            while (x < 660) {
                double wpk = rnd.range(70, 140), hpk = rnd.range(60, 190) * (1 - layerIdx * 0.4);
                double px = x + wpk * rnd.range(0.35, 0.65), py = base - hpk;
                // The two faces share the vertical line below the peak. The left one is lightened
                // and the right one darkened, and their feet go 10 pixels beyond the peak's own
                // width to close the space between hills.
                for (int face = 0; face < 2; ++face) {
                    cairo_move_to(cr, px, py);
                    cairo_line_to(cr, face ? x + wpk + 10 : x - 10, 960);
                    cairo_line_to(cr, px, 960);
                    cairo_close_path(cr);
                    Rgba t = face ? shade(top, -0.35) : shade(top, 0.12);
                    setVerticalGradient(cr, py, 960, t, bottom);
                    cairo_fill(cr);
                }
                // A thin bright line down the left slope marks the lit edge; it is weaker on the
                // near layer.
                cairo_move_to(cr, px, py);
                cairo_line_to(cr, x - 10, 960);
                cairo_set_source_rgba(cr, 1, 0.8, 1, layerIdx ? 0.06 : 0.18);
                cairo_set_line_width(cr, 2);
                cairo_stroke(cr);
                x += wpk * 0.8;
            }
        }
    }));
    list.push_back({"mm_title.png", 560, 220, [](cairo_t* cr) { title(cr, 560, 220); }});
    list.push_back({"mm_gems.png", 480, 150, [](cairo_t* cr) { gemCluster(cr, 480, 150); }});
    list.push_back({"mm_blueCloud.png", 96, 64,
                    [](cairo_t* cr) { cloud(cr, 96, 64, hex(0x8CC8FF, 0.9), "blue", 5); }});
    list.push_back({"mm_whiteCloud.png", 96, 64,
                    [](cairo_t* cr) { cloud(cr, 96, 64, hex(0xF4F0FF, 0.85), "white", 5); }});
    // The sparkle that crosses a touched button.
    list.push_back({"mm_whiteStar.png", 64, 64, [](cairo_t* cr) {
                        // The glow reaches zero alpha at radius 30, before the picture's edge at
                        // 32, so painting the whole surface leaves no visible square.
                        setRadialGradient(cr, 32, 32, 30, hex(0xFFF4B0, 0.8), hex(0xFFD040, 0));
                        cairo_paint(cr);
                        starPath(cr, 32, 32, 4, 30, 6);
                        cairo_set_source_rgba(cr, 1, 1, 1, 1);
                        cairo_fill(cr);
                    }});
    list.push_back({"mm_loadingBar.png", 480, 28, [](cairo_t* cr) {
                        pill(cr, 480, 28, hex(0xFFE070), hex(0xF07800));
                        glossRoundedRect(cr, 1, 1, 478, 26, 13, 0.6);
                    }});
    list.push_back({"mm_loadingFrame.png", 504, 52, [](cairo_t* cr) {
                        // Only outlines are stroked, so the middle stays clear for the bar.
                        // Centred on the 480 x 28 bar, this 504 x 52 frame leaves 12 pixels on
                        // every side, of which the light line takes up the outer 5.5.
                        roundedRect(cr, 3, 3, 498, 46, 23);
                        cairo_set_line_width(cr, 5);
                        setVerticalGradient(cr, 0, 52, hex(0xFFFFFF, 0.95), hex(0xA8A0E0, 0.95));
                        cairo_stroke(cr);
                        roundedRect(cr, 0.5, 0.5, 503, 51, 25.5);
                        setColor(cr, hex(0x000000, 0.6));
                        cairo_set_line_width(cr, 1.5);
                        cairo_stroke(cr);
                    }});
    addButton(
        list, "mm_btnRace.png", 400, 96, tone::amber, "Race",
        [](cairo_t* cr, double x, double y, double s) { symbol::stopwatch(cr, x, y, s * 1.2); });
    addButton(list, "mm_btnZen.png", 400, 96, tone::teal, "Zen",
              [](cairo_t* cr, double x, double y, double s) { symbol::lotus(cr, x, y, s * 1.2); });
    addRound(list, "mm_btnHelp.png", 120, tone::blue, symbol::question);
    addRound(list, "mm_btnAc.png", 120, tone::violet, symbol::trophy);
    addRound(list, "mm_btnSettings.png", 120, tone::grey, symbol::gear);

    // Help buttons.
    addButton(list, "hp_btnPrev.png", 200, 80, tone::violet, "Previous");
    addButton(list, "hp_btnNext.png", 200, 80, tone::green, "Next");
    addButton(list, "hp_btnDone.png", 200, 80, tone::amber, "Done");

    // Game screen.
    for (int i = 0; i < 7; ++i) {
        // The name is copied into a string when the picture is made, so this buffer may end with
        // the loop's pass. The closure likewise copies i and looks up its mood when it is drawn.
        char name[32];
        std::snprintf(name, sizeof name, "gp_bg%02d.png", i + 1);
        list.push_back(
            opaque(name, 640, 960, [i](cairo_t* cr) { backdrop(cr, 640, 960, kGameMoods[i]); }));
    }
    list.push_back({"gp_board.png", 640, 704, [](cairo_t* cr) { boardWell(cr, 640, 704); }});
    addRound(list, "gp_btnPause.png", 64, tone::violet, symbol::pause);
    list.push_back({"gp_btnCoins.png", 280, 80, [](cairo_t* cr) { coinPlate(cr, 280, 80); }});
    // Both cursor pictures have the same size and the same frame position, so one can replace the
    // other without a jump.
    list.push_back({"gp_cursor.png", 112, 112, [](cairo_t* cr) { cursorFrame(cr, 112, false); }});
    list.push_back(
        {"gp_cursorPicked.png", 112, 112, [](cairo_t* cr) { cursorFrame(cr, 112, true); }});

    // Dialogs.
    list.push_back({"gp_dialog.png", 560, 520, [](cairo_t* cr) { dialogPanel(cr, 560, 520); }});
    list.push_back({"gp_greyBg.png", 640, 960, [](cairo_t* cr) {
                        // One flat colour at 72 percent opacity: what lies beneath shows through,
                        // dimmed.
                        cairo_set_source_rgba(cr, 0.02, 0.02, 0.08, 0.72);
                        cairo_paint(cr);
                    }});
    list.push_back({"gp_lblControlType.png", 440, 64,
                    [](cairo_t* cr) { heading(cr, "Choose your controls", 220, 32, 38, 430); }});
    list.push_back({"gp_lblGameInProgress.png", 480, 110, [](cairo_t* cr) {
                        heading(cr, "Race in progress", 240, 34, 40, 470);
                        drawText(cr, "Pick up where you left off?", 240, 84, bodyText(26),
                                 Align::Centre, 470);
                    }});
    // The helper itself may refer to the list because it is called right here. The drawing closure
    // runs later, so it copies the word and the icon, the latter being a temporary made from the
    // symbol function.
    auto controlButton = [&](const std::string& name, const std::string& word, const Icon& icon) {
        list.push_back({name, 200, 150, [=](cairo_t* cr) {
                            buttonBody(cr, 200, 150, tone::blue, 34);
                            icon(cr, 100, 58, 74);
                            drawText(cr, word, 100, 116, buttonText(tone::blue, 34), Align::Centre,
                                     180);
                        }});
    };
    controlButton("gp_btnSwap.png", "Swap", symbol::swapArrows);
    controlButton("gp_btnSlide.png", "Slide", symbol::slideArrows);
    controlButton("gp_btnTap.png", "Tap", symbol::finger);
    addButton(list, "gp_btnSettings.png", 360, 100, tone::violet, "Settings");
    addButton(list, "gp_btnMainMenu.png", 360, 100, tone::violet, "Main Menu");
    addButton(list, "gp_btnContinue.png", 360, 100, tone::green, "Continue");
    addButton(list, "gp_btnNewGame.png", 360, 100, tone::amber, "New Game");
    addButton(list, "gp_btnDone.png", 240, 84, tone::green, "Done");
    list.push_back(
        {"gp_music.png", 480, 70, [](cairo_t* cr) { settingRow(cr, 480, 70, "Music", noteIcon); }});
    list.push_back({"gp_sfx.png", 480, 70,
                    [](cairo_t* cr) { settingRow(cr, 480, 70, "Sound", speakerIcon); }});
    list.push_back({"gp_powerSaving.png", 480, 70,
                    [](cairo_t* cr) { settingRow(cr, 480, 70, "Power Saving", leafIcon); }});
    list.push_back(
        {"gp_hints.png", 480, 70, [](cairo_t* cr) { settingRow(cr, 480, 70, "Hints", bulbIcon); }});
    // The empty and the filled bar share size and outline, so the filled one covers the other
    // exactly when laid over it.
    list.push_back({"gp_musicBar.png", 240, 24, [](cairo_t* cr) {
                        pill(cr, 240, 24, hex(0x05051A, 0.9), hex(0x30305A, 0.9));
                    }});
    list.push_back({"gp_highlightMusicBar.png", 240, 24, [](cairo_t* cr) {
                        pill(cr, 240, 24, hex(0x9FF0FF), hex(0x2080E0));
                        glossRoundedRect(cr, 1, 1, 238, 22, 11, 0.5);
                    }});
    list.push_back({"gp_btnMusic.png", 44, 44, [](cairo_t* cr) { knob(cr, 44, hex(0xB8C8E8)); }});
    // A solid white shape with the same rounded outline as the 120 x 48 switch pictures below,
    // apart from their 1-pixel inset.
    list.push_back({"gp_switchMask.png", 120, 48, [](cairo_t* cr) {
                        roundedRect(cr, 0, 0, 120, 48, 24);
                        cairo_set_source_rgba(cr, 1, 1, 1, 1);
                        cairo_fill(cr);
                    }});
    list.push_back({"gp_switchOn.png", 120, 48, [](cairo_t* cr) {
                        pill(cr, 120, 48, hex(0x9BE85A), hex(0x2B9A2C));
                        // "ON" is centred 44 pixels from the left and "OFF" 44 from the right, at
                        // 120 - 44 = 76. Each leaves the opposite end free, where the 48-pixel
                        // knob has room.
                        drawText(cr, "ON", 44, 24, buttonText(tone::green, 22), Align::Centre);
                    }});
    list.push_back({"gp_switchOff.png", 120, 48, [](cairo_t* cr) {
                        pill(cr, 120, 48, hex(0x9A9EAE), hex(0x50546A));
                        drawText(cr, "OFF", 76, 24, buttonText(tone::grey, 22), Align::Centre);
                    }});
    list.push_back({"gp_switchBtn.png", 48, 48, [](cairo_t* cr) { knob(cr, 48, hex(0xD0D4E0)); }});

    // Shop.
    list.push_back(opaque("sh_bg.png", 640, 960, [](cairo_t* cr) {
        backdrop(
            cr, 640, 960,
            {hex(0x2A0E44), hex(0x0C0418), hex(0xE0902A), hex(0xA040D0), Sparkles::Stars, "shop"});
        heading(cr, "Power-ups", 280, 60, 56);
        drawText(cr, "Spend your coins before a Race", 320, 124, bodyText(24), Align::Centre);
        // The well spans y 155 to 709. Five shop rows of 110 pixels take 550 of its 554.
        listWell(cr, 4, 155, 632, 554);
    }));
    addButton(list, "sh_btnPlay.png", 260, 90, tone::green, "Play");
    list.push_back({"sh_btnBack.png", 90, 70, [](cairo_t* cr) { backArrowButton(cr, 90, 70); }});
    // The two shop rows differ in colour alone, so they can take turns in a list; the hollow sits
    // at x 55, half the row's height.
    list.push_back({"sh_row0.png", 640, 110, [](cairo_t* cr) {
                        row(cr, 640, 110, hex(0x241C5A, 0.9), hex(0x18124A, 0.9), 55);
                    }});
    list.push_back({"sh_row1.png", 640, 110, [](cairo_t* cr) {
                        row(cr, 640, 110, hex(0x34287A, 0.9), hex(0x261C66, 0.9), 55);
                    }});
    // Buy and Sold: the word on the left; the game writes the cost over the right part.
    list.push_back({"sh_btnBuy.png", 196, 80, [](cairo_t* cr) {
                        buttonBody(cr, 196, 80, tone::amber);
                        // The light field for the cost runs from x 74 to 186. The word is centred
                        // at 40 and limited to 64 pixels, so it ends by x 72 and cannot run into
                        // the cost.
                        roundedRect(cr, 74, 14, 112, 46, 20);
                        setVerticalGradient(cr, 14, 60, hex(0xFFF8E0, 0.95), hex(0xFFE0A0, 0.95));
                        cairo_fill(cr);
                        drawText(cr, "Buy", 40, 37, buttonText(tone::amber, 28), Align::Centre, 64);
                    }});
    list.push_back({"sh_btnSold.png", 196, 80, [](cairo_t* cr) {
                        buttonBody(cr, 196, 80, tone::grey);
                        // The same field as on the Buy button, so the cost keeps its place when
                        // the button changes. The longer word gets a smaller size, 24 instead of
                        // 28, within the same 64 pixels.
                        roundedRect(cr, 74, 14, 112, 46, 20);
                        setColor(cr, hex(0xE8EAF0, 0.8));
                        cairo_fill(cr);
                        drawText(cr, "Sold", 40, 37, buttonText(tone::grey, 24), Align::Centre, 64);
                    }});

    // Achievements.
    list.push_back(opaque("ac_bg.png", 640, 960, [](cairo_t* cr) {
        backdrop(cr, 640, 960,
                 {hex(0x0A1A4A), hex(0x02040E), hex(0x3A6AE0), hex(0xC040E0), Sparkles::Stars,
                  "trophies"});
        listWell(cr, 4, 228, 632, 632);
    }));
    list.push_back({"ac_cloud.png", 640, 240,
                    [](cairo_t* cr) { cloud(cr, 640, 240, hex(0xC8B8FF, 0.55), "bank", 9); }});
    list.push_back({"ac_popup.png", 600, 110, [](cairo_t* cr) {
                        glassPanel(cr, 4, 4, 592, 98, 30, hex(0x2E2A78, 0.97), hex(0x121040, 0.97),
                                   hex(0xFFD870, 0.95));
                    }});
    list.push_back({"ac_row0.png", 640, 100, [](cairo_t* cr) {
                        row(cr, 640, 100, hex(0x142050, 0.9), hex(0x0E1844, 0.9), 50);
                    }});
    list.push_back({"ac_row1.png", 640, 100, [](cairo_t* cr) {
                        row(cr, 640, 100, hex(0x1E2E6A, 0.9), hex(0x16245A, 0.9), 50);
                    }});

    // Leaderboard: light rows, the names are written in dark brown on them.
    list.push_back(opaque("lb_bg.png", 640, 960, [](cairo_t* cr) {
        backdrop(cr, 640, 960,
                 {hex(0x06284A), hex(0x010812), hex(0x20C0D0), hex(0xE0A040), Sparkles::Stars,
                  "friends"});
        heading(cr, "Friends", 320, 56, 52);
        listWell(cr, 4, 140, 632, 588);
    }));
    list.push_back({"lb_btnAddFriends.png", 100, 70, [](cairo_t* cr) {
                        buttonBody(cr, 100, 70, tone::blue);
                        symbol::person(cr, 42, 34, 40, hex(0xFFFFFF));
                        symbol::word(cr, "+", 72, 28, 30);
                    }});
    list.push_back({"lb_btnBack.png", 90, 70, [](cairo_t* cr) { backArrowButton(cr, 90, 70); }});
    addButton(list, "lb_btnPlay.png", 260, 90, tone::green, "Play");
    addButton(list, "lb_btnLogin.png", 360, 100, tone::blue, "Log in",
              [](cairo_t* cr, double x, double y, double s) {
                  symbol::person(cr, x, y, s, hex(0xFFFFFF));
              });
    list.push_back({"lb_row0.png", 640, 120,
                    [](cairo_t* cr) { row(cr, 640, 120, hex(0xFFF4DC), hex(0xF0DCB0), 0); }});
    list.push_back({"lb_row1.png", 640, 120,
                    [](cairo_t* cr) { row(cr, 640, 120, hex(0xFFE8C0), hex(0xEED098), 0); }});
    list.push_back({"lb_btnSend.png", 100, 70, [](cairo_t* cr) {
                        buttonBody(cr, 100, 70, tone::teal);
                        symbol::gift(cr, 26, 32, 34, hex(0xFF6A8A));
                        // The word may take 52 pixels around x 66, from 40 to 92, which keeps it
                        // beside the gift and inside the 100-pixel button.
                        drawText(cr, "Send", 66, 31, buttonText(tone::teal, 20), Align::Centre, 52);
                    }});
    list.push_back({"lb_btnAccept.png", 96, 70, [](cairo_t* cr) {
                        buttonBody(cr, 96, 70, tone::green);
                        // Limited to 80 of the button's 96 pixels, so at least 8 stay free on
                        // either side of the word.
                        drawText(cr, "Accept", 48, 31, buttonText(tone::green, 20), Align::Centre,
                                 80);
                    }});
}

}  // namespace assetgen
