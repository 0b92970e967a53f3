// Icons: one per shop item (what the item does), the 43 achievement medals (a medal whose metal
// tells the tier and whose symbol tells the kind of goal), the locked medal, the leaderboard's
// rank medals and the picture of a friend without a photo.
#include <cmath>
#include <cstdio>

#include "Gems.h"
#include "Pack.h"
#include "Symbols.h"
#include "Ui.h"

namespace assetgen {

namespace {

using Draw = std::function<void(cairo_t*, double cx, double cy, double s)>;

// A metal is three colours: light and dark are the two ends of the disc's radial gradients, and
// edge serves for the rim, the line around the inner disc and the label's last colour argument.
struct Metal {
    Rgba light, dark, edge;
};
const Metal kBronze{hex(0xF4B880), hex(0x9A5020), hex(0x4A2008)};
const Metal kSilver{hex(0xFFFFFF), hex(0x8C96AC), hex(0x383E50)};
const Metal kGold{hex(0xFFF0A0), hex(0xD08A00), hex(0x5A3400)};
const Metal kPlatinum{hex(0xE8FAFF), hex(0x5A90D8), hex(0x183070)};
const Metal kLocked{hex(0x8A8EA0), hex(0x404454), hex(0x1A1C24)};

// The pattern must hold exactly one int conversion: "gp_item%02d.png" with 3 gives
// "gp_item03.png". A result longer than 63 characters would be cut, not overflow.
std::string numbered(const char* pattern, int n) {
    char buf[64];
    std::snprintf(buf, sizeof buf, pattern, n);
    return buf;
}

// Paints from back to front: ribbon, shadow, rim, face, inner disc, symbol, label, shine. Lengths
// are fractions of size, so the same code serves the 80 and the 72 pixel medals. At 80 the radius
// is 31.2 and the centre y 43.2, so the disc runs from 12 to 74.4, with space for the ribbon above
// and the shadow below.
void medal(cairo_t* cr, int size, const Metal& m, const Draw& symbol, const std::string& label,
           const Rgba& ribbon) {
    double s = size, cx = s / 2, cy = s * 0.54, r = s * 0.39;
    // ribbon tails behind the disc
    for (int side : {-1, 1}) {
        // The tails cross: each one starts on its own side at the top and ends past the middle,
        // where the disc painted later hides the ends. The right tail comes second and darker, so
        // it reads as lying over the left one.
        cairo_move_to(cr, cx + side * s * 0.06, cy);
        cairo_line_to(cr, cx + side * s * 0.34, s * 0.02);
        cairo_line_to(cr, cx + side * s * 0.18, s * 0.02);
        cairo_line_to(cr, cx - side * s * 0.06, cy - s * 0.1);
        cairo_close_path(cr);
        symbol::ink(cr, side < 0 ? ribbon : shade(ribbon, -0.25), hex(0x1E1430), s * 0.018);
    }
    softShape(
        cr, size, size, [&](cairo_t* c) { cairo_arc(c, cx, cy, r, 0, 2 * M_PI); }, {0, 0, 0, 0.5},
        s * 0.01, s * 0.03, int(s * 0.05));
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    setColor(cr, m.edge);
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, r * 0.93, 0, 2 * M_PI);
    setRadialGradient(cr, cx - r * 0.4, cy - r * 0.45, r * 1.7, m.light, m.dark);
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, r * 0.76, 0, 2 * M_PI);
    // The inner disc's gradient is centred to the lower right, opposite to that of the face, which
    // makes it look sunken into the medal.
    setRadialGradient(cr, cx + r * 0.3, cy + r * 0.35, r * 1.3, shade(m.light, -0.05),
                      shade(m.dark, -0.25));
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, r * 0.76, 0, 2 * M_PI);
    setColor(cr, withAlpha(m.edge, 0.6));
    cairo_set_line_width(cr, s * 0.015);
    cairo_stroke(cr);
    // A label needs room below, so the symbol moves up by 0.16 r and shrinks from 1.2 r to 0.95 r.
    // At 80 pixels that is a size of 29.6 instead of 37.4, with the label centred at y 58.8.
    double symbolY = label.empty() ? cy : cy - r * 0.16;
    symbol(cr, cx, symbolY, r * (label.empty() ? 1.2 : 0.95));
    if (!label.empty()) symbol::word(cr, label, cx, cy + r * 0.5, r * 0.42, hex(0xFFFFFF), m.edge);
    // shine over the upper left of the disc
    cairo_save(cr);
    // The shine's circle reaches beyond the disc at the upper left, so it is clipped to the face.
    // The restore below drops the clip again, which would otherwise limit whatever is drawn on
    // this context next.
    cairo_arc(cr, cx, cy, r * 0.93, 0, 2 * M_PI);
    cairo_clip(cr);
    cairo_arc(cr, cx - r * 0.35, cy - r * 0.55, r * 0.8, 0, 2 * M_PI);
    setRadialGradient(cr, cx - r * 0.35, cy - r * 0.55, r * 0.8, {1, 1, 1, 0.35}, {1, 1, 1, 0});
    cairo_fill(cr);
    cairo_restore(cr);
}

// The metal is a pointer to one of the constants above, which live as long as the program, so
// copies of this struct stay valid inside the drawing closures. An empty label makes medal draw
// the larger, centred symbol.
struct Achievement {
    const Metal* metal;
    Draw symbol;
    const char* label;
};

// The flag is captured by value because the returned closure runs long after this call. It picks
// the colours and turns the arrow by minus or plus 90 degrees, so the sent and received medals
// point opposite ways.
Draw giftSymbol(bool sent) {
    return [sent](cairo_t* cr, double cx, double cy, double s) {
        symbol::gift(cr, cx - s * 0.08, cy + s * 0.05, s * 0.8,
                     sent ? hex(0x40C8FF) : hex(0xFF6A8A));
        symbol::arrow(cr, cx + s * 0.3, cy - s * 0.12, s * 0.45, sent ? -M_PI / 2 : M_PI / 2,
                      sent ? hex(0x9FE8FF) : hex(0x9BE85A));
    };
}
Draw bothSpecials() {
    return [](cairo_t* cr, double cx, double cy, double s) {
        symbol::superRing(cr, cx - s * 0.14, cy, s * 0.7, hex(0x40C8FF));
        symbol::bomb(cr, cx + s * 0.16, cy + s * 0.04, s * 0.62);
    };
}

// The order of the returned list is the numbering of the files: the first entry becomes
// ac_icon01.png and the gold flag, twelfth, ac_icon12.png. An entry inserted in the middle
// renumbers those after it.
std::vector<Achievement> achievements() {
    using namespace symbol;
    Draw swap = swapArrows, slide = slideArrows, tap = finger;
    Draw ring = [](cairo_t* cr, double x, double y, double s) {
        superRing(cr, x, y, s, hex(0x40C8FF));
    };
    // These locals need names that differ from the functions in symbol: a local called bomb would
    // hide the function and be initialised from itself.
    Draw bombs = bomb, flagD = flag, crownD = crown, podiumD = podium;
    // The red stroke is drawn after the bag so that it crosses it out. Its round caps add half the
    // line width, 0.06 s, beyond both end points.
    Draw noItems = [](cairo_t* cr, double x, double y, double s) {
        bag(cr, x, y, s * 0.9);
        cairo_move_to(cr, x - s * 0.34, y - s * 0.3);
        cairo_line_to(cr, x + s * 0.34, y + s * 0.36);
        cairo_set_line_width(cr, s * 0.12);
        cairo_set_source_rgba(cr, 0.9, 0.15, 0.15, 1);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
    };
    // Captures n by value for the later drawing. In the list below the label is four times n: a
    // grid of 4 goes with "16", one of 16 with "64".
    auto gridD = [](int n) {
        return Draw([n](cairo_t* cr, double x, double y, double s) { grid(cr, x, y, s * 0.9, n); });
    };
    Draw chainD = chain,
         bagD = [](cairo_t*cr, double x, double y, double s) { bag(cr, x, y, s * 0.9); };
    Draw coins = [](cairo_t* cr, double x, double y, double s) {
        coin(cr, x - s * 0.12, y + s * 0.08, s * 0.6);
        coin(cr, x + s * 0.14, y - s * 0.06, s * 0.6);
    };
    Draw gems = [](cairo_t* cr, double x, double y, double s) {
        drawGem(cr, 3, x - s * 0.18, y + s * 0.1, s * 0.2);
        drawGem(cr, 1, x + s * 0.18, y + s * 0.1, s * 0.2);
        drawGem(cr, 5, x, y - s * 0.14, s * 0.22);
    };
    return {
        {&kBronze, swap, "1"},
        {&kBronze, slide, "1"},
        {&kBronze, tap, "1"},
        {&kSilver, swap, "10"},
        {&kSilver, slide, "10"},
        {&kSilver, tap, "10"},
        {&kGold, swap, "20"},
        {&kGold, slide, "20"},
        {&kGold, tap, "20"},
        {&kBronze, flagD, "10"},
        {&kSilver, flagD, "50"},
        {&kGold, flagD, "100"},
        {&kGold, crownD, ""},
        {&kSilver, podiumD, ""},
        {&kSilver, ring, "2"},
        {&kGold, ring, "5"},
        {&kSilver, bombs, "2"},
        {&kGold, bombs, "5"},
        {&kPlatinum, bothSpecials(), "10"},
        {&kBronze, gridD(4), "16"},
        {&kSilver, gridD(8), "32"},
        {&kGold, gridD(12), "48"},
        {&kPlatinum, gridD(16), "64"},
        {&kSilver, noItems, ""},
        {&kBronze, chainD, "5"},
        {&kSilver, chainD, "10"},
        {&kGold, chainD, "15"},
        {&kPlatinum, chainD, "20"},
        {&kBronze, gems, "10K"},
        {&kSilver, gems, "100K"},
        {&kGold, gems, "1M"},
        {&kBronze, bagD, "1"},
        {&kSilver, bagD, "5"},
        {&kGold, bagD, "10"},
        {&kPlatinum, bagD, "13"},
        {&kGold, coins, "10K"},
        {&kPlatinum, coins, "1M"},
        {&kBronze, giftSymbol(true), "5"},
        {&kSilver, giftSymbol(true), "50"},
        {&kGold, giftSymbol(true), "100"},
        {&kBronze, giftSymbol(false), "1"},
        {&kSilver, giftSymbol(false), "25"},
        {&kGold, giftSymbol(false), "50"},
    };
}

// Shop items: a tile whose colour tells whether the item lasts one Race (amber) or for good
// (violet, with an infinity ribbon), and a symbol of what it does.
void itemTile(cairo_t* cr, int size, bool permanent, const Draw& symbol) {
    double s = size;
    Tone t = permanent ? tone::violet : tone::amber;
    // One outline for both the shadow and the dark edge, so the two cannot drift apart.
    auto body = [&](cairo_t* c) {
        roundedRect(c, s * 0.06, s * 0.05, s * 0.88, s * 0.86, s * 0.2);
    };
    softShape(cr, size, size, body, {0, 0, 0, 0.5}, 0, s * 0.03, int(s * 0.04));
    body(cr);
    setColor(cr, t.edge);
    cairo_fill(cr);
    // The coloured face is inset by 0.03 of the size on each side, which leaves a rim of about 2.9
    // pixels at 96. Its corner radius is smaller by the same 0.03, so the rim keeps its width
    // around the corners.
    roundedRect(cr, s * 0.09, s * 0.08, s * 0.82, s * 0.8, s * 0.17);
    setRadialGradient(cr, s * 0.35, s * 0.3, s * 0.8, t.top, t.bottom);
    cairo_fill(cr);
    glossRoundedRect(cr, s * 0.09, s * 0.08, s * 0.82, s * 0.8, s * 0.17, 0.35);
    symbol(cr, s * 0.5, s * 0.47, s * 0.78);
    // Drawn last so that the ribbon stays on top of whatever the symbol puts near the bottom of
    // the tile.
    if (permanent) symbol::infinity(cr, s * 0.5, s * 0.8, s * 0.3);
}

// With perLevel the picture is a clock and an arrow with the text below; without it, an hourglass
// with the text to its right. The text is copied into a string, so the closure does not depend on
// the caller's pointer.
Draw timeItem(const char* plus, bool perLevel) {
    std::string text = plus;
    return [text, perLevel](cairo_t* cr, double cx, double cy, double s) {
        if (perLevel) {
            symbol::clock(cr, cx - s * 0.05, cy - s * 0.08, s * 0.72, hex(0x3FA9FF));
            symbol::arrow(cr, cx + s * 0.3, cy - s * 0.28, s * 0.36, -M_PI / 2, hex(0x9BE85A));
        } else {
            symbol::hourglass(cr, cx - s * 0.2, cy - s * 0.06, s * 0.7);
        }
        if (perLevel)
            symbol::word(cr, text, cx, cy + s * 0.3, s * 0.36, hex(0xFFFFFF));
        else
            symbol::word(cr, text, cx + s * 0.2, cy - s * 0.06, s * 0.34, hex(0xFFFFFF));
    };
}

// The position in the returned list is the item's number, and addIconPictures makes the tiles from
// number 9 on permanent. The doubler therefore stands in it twice: as item 2 it gets an amber
// tile, as item 9 a violet one.
std::vector<Draw> shopItems() {
    Draw specials = [](cairo_t* cr, double cx, double cy, double s) {
        symbol::superRing(cr, cx - s * 0.08, cy - s * 0.06, s * 0.9, hex(0x40C8FF));
        drawGem(cr, 3, cx - s * 0.08, cy - s * 0.06, s * 0.22);
        symbol::bomb(cr, cx + s * 0.24, cy + s * 0.2, s * 0.46);
    };
    Draw doubler = [](cairo_t* cr, double cx, double cy, double s) {
        symbol::word(cr, "x2", cx, cy, s * 0.56, hex(0xFFF0A0), hex(0x4A1A00));
    };
    Draw bigBomb = [](cairo_t* cr, double cx, double cy, double s) {
        symbol::explosion(cr, cx, cy, s * 0.95);
        symbol::bomb(cr, cx, cy, s * 0.66);
    };
    Draw bonusGem = [](cairo_t* cr, double cx, double cy, double s) {
        drawGem(cr, 7, cx - s * 0.06, cy - s * 0.04, s * 0.34);
        symbol::clock(cr, cx + s * 0.22, cy + s * 0.2, s * 0.4, hex(0x3FA9FF));
    };
    Draw chainBoost = [](cairo_t* cr, double cx, double cy, double s) {
        symbol::chain(cr, cx, cy + s * 0.05, s * 0.8);
        symbol::word(cr, "+", cx + s * 0.3, cy - s * 0.26, s * 0.42, hex(0x9BE85A));
    };
    return {specials,
            doubler,
            timeItem("+5", true),
            timeItem("+10", true),
            timeItem("+15", true),
            bigBomb,
            bonusGem,
            chainBoost,
            doubler,
            timeItem("+5", false),
            timeItem("+10", false),
            timeItem("+15", false),
            timeItem("+30", false)};
}

}  // namespace

// Nothing is drawn here: the pictures are queued as closures. They capture their symbol, metal and
// ribbon by value, since the local vectors and arrays are gone when the drawing runs.
void addIconPictures(PictureList& list) {
    std::vector<Draw> items = shopItems();
    // The bound must match the length of shopItems; a larger one would read past the end of the
    // vector.
    for (int n = 1; n <= 13; ++n)
        list.push_back({numbered("gp_item%02d.png", n), 96, 96,
                        [d = items[n - 1], n](cairo_t* cr) { itemTile(cr, 96, n >= 9, d); }});
    std::vector<Achievement> acs = achievements();
    // The ribbon colour goes round by n modulo 4: medal 1 takes the second colour, medal 3 the
    // last and medal 4 the first.
    const Rgba ribbons[] = {hex(0x3A6AE0), hex(0xE04070), hex(0x30B070), hex(0xA040D0)};
    for (int n = 1; n <= int(acs.size()); ++n)
        list.push_back({numbered("ac_icon%02d.png", n), 80, 80,
                        [a = acs[n - 1], r = ribbons[n % 4]](cairo_t* cr) {
                            medal(cr, 80, *a.metal, a.symbol, a.label, r);
                        }});
    list.push_back({"ac_iconLocked.png", 80, 80, [](cairo_t* cr) {
                        medal(
                            cr, 80, kLocked,
                            [](cairo_t* c, double x, double y, double s) {
                                symbol::lock(c, x, y, s * 0.9, hex(0xA8ACBC));
                            },
                            "", hex(0x50546A));
                    }});
    // Best rank first, so lb_medal1.png is gold. The closure copies the pointer out of this local
    // array, and the metal it points to is a constant of the file.
    const Metal* ranks[] = {&kGold, &kSilver, &kBronze};
    for (int n = 1; n <= 3; ++n)
        list.push_back({numbered("lb_medal%d.png", n), 72, 72, [m = ranks[n - 1]](cairo_t* cr) {
                            // The symbol is a function that does nothing rather than an empty
                            // std::function, because medal calls it without a check and calling an
                            // empty one throws.
                            medal(
                                cr, 72, *m, [](cairo_t*, double, double, double) {}, "",
                                hex(0xE04070));
                        }});
    list.push_back({"lb_unknown.png", 50, 50, [](cairo_t* cr) {
                        roundedRect(cr, 1, 1, 48, 48, 8);
                        setVerticalGradient(cr, 0, 50, hex(0x8CA0C8), hex(0x4A5A80));
                        cairo_fill(cr);
                        // The clip keeps the figure inside the rounded corners. It is lifted
                        // before the border is stroked, because the 2-pixel line is centred on
                        // this same outline and would lose its outer half.
                        cairo_save(cr);
                        roundedRect(cr, 1, 1, 48, 48, 8);
                        cairo_clip(cr);
                        symbol::person(cr, 25, 27, 44, hex(0xE8ECF8));
                        cairo_restore(cr);
                        roundedRect(cr, 1, 1, 48, 48, 8);
                        setColor(cr, hex(0x2A3450));
                        cairo_set_line_width(cr, 2);
                        cairo_stroke(cr);
                    }});
}

}  // namespace assetgen
