// The two help pictures (640 x 960, shown at half size over the whole screen). The first
// explains the three controls with small boards, the second the two modes and the special
// gems. The band of the help screen's buttons (pixels 750 to 850 from the top) stays clear;
// each picture's closing line sits below it.
#include <cmath>
#include <sstream>

#include "Backdrops.h"
#include "Gems.h"
#include "Pack.h"
#include "Symbols.h"
#include "Ui.h"

namespace assetgen {

namespace {

constexpr int kW = 640, kH = 960;
// The three cards of each picture: their tops and height, ending above the buttons' band.
constexpr double kCardTop[3] = {110, 326, 542};
constexpr double kCardHeight = 200;
constexpr double kClosingLineY = 900;

TextStyle paragraphStyle() {
    TextStyle s;
    s.face = Face::Sans;
    s.size = 25;
    s.fill = hex(0xFFFFFF);
    s.fillBottom = hex(0xE8ECFF);
    s.outline = hex(0x0A0820, 0.8);
    s.outlineWidth = 1.2;
    return s;
}

// Words wrapped into lines no wider than `width`, drawn from (x, y) down.
void paragraph(cairo_t* cr, const std::string& text, double x, double y, double width) {
    TextStyle st = paragraphStyle();
    std::istringstream words(text);
    std::string word, line;
    double lineY = y;
    auto flush = [&] {
        drawText(cr, line, x, lineY, st, Align::Left);
        lineY += st.size * 1.32;
        line.clear();
    };
    while (words >> word) {
        std::string candidate = line.empty() ? word : line + " " + word;
        if (!line.empty() && textWidth(candidate, st) > width) {
            flush();
            line = word;
        } else {
            line = candidate;
        }
    }
    if (!line.empty()) flush();
}

void card(cairo_t* cr, double y, double h, const std::string& heading, const std::string& text) {
    glassPanel(cr, 20, y, 600, h, 26, hex(0x2A2670, 0.85), hex(0x141040, 0.85), hex(0xB8C4FF, 0.7));
    drawText(cr, heading, 290, y + 36, headingText(38), Align::Left);
    paragraph(cr, text, 290, y + 80, 310);
}

void cell(cairo_t* cr, double x, double y, double size, bool dark) {
    cairo_rectangle(cr, x, y, size, size);
    setColor(cr, dark ? hex(0x0A0A22, 0.8) : hex(0x1E1E52, 0.8));
    cairo_fill(cr);
}

// A small board of gems; `types` row by row, -1 for an empty cell.
void miniBoard(cairo_t* cr, double x, double y, int cols, int rows, const int* types, double size) {
    roundedRect(cr, x - 6, y - 6, cols * size + 12, rows * size + 12, 12);
    setColor(cr, hex(0x3A3A7A, 0.95));
    cairo_fill(cr);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            cell(cr, x + c * size, y + r * size, size, (r + c) % 2);
            int t = types[r * cols + c];
            if (t >= 0)
                drawGem(cr, t, x + c * size + size / 2, y + r * size + size / 2 - 1, size * 0.4);
        }
}

void curvedArrow(cairo_t* cr, double x0, double y0, double x1, double y1, double bend) {
    double mx = (x0 + x1) / 2, my = (y0 + y1) / 2 - bend;
    cairo_move_to(cr, x0, y0);
    cairo_curve_to(cr, mx, my, mx, my, x1, y1);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 9);
    setColor(cr, hex(0x1E1430));
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, 5);
    setColor(cr, hex(0xFFE066));
    cairo_stroke(cr);
    double a = std::atan2(y1 - my, x1 - mx);
    cairo_move_to(cr, x1 + std::cos(a) * 10, y1 + std::sin(a) * 10);
    cairo_line_to(cr, x1 + std::cos(a + 2.5) * 20, y1 + std::sin(a + 2.5) * 20);
    cairo_line_to(cr, x1 + std::cos(a - 2.5) * 20, y1 + std::sin(a - 2.5) * 20);
    cairo_close_path(cr);
    symbol::ink(cr, hex(0xFFE066), hex(0x1E1430), 2.5);
}

void groupOutline(cairo_t* cr, double x, double y, double size, const int* cells, int n) {
    for (int i = 0; i < n; ++i) {
        int c = cells[2 * i], r = cells[2 * i + 1];
        roundedRect(cr, x + c * size + 3, y + r * size + 3, size - 6, size - 6, 12);
    }
    cairo_set_line_width(cr, 4);
    setColor(cr, hex(0xFFF6A0, 0.95));
    cairo_stroke(cr);
}

void screen1(cairo_t* cr) {
    backdrop(
        cr, kW, kH,
        {hex(0x14104A), hex(0x04030E), hex(0x5050E0), hex(0xC040D0), Sparkles::Stars, "help1"});
    drawText(cr, "How to play", kW / 2.0, 62, headingText(56), Align::Centre);
    const double s = 56;
    // Swap: the heart on the left changes places with the diamond and completes a column of
    // three hearts.
    const double swapY = kCardTop[0] + 16;
    card(cr, kCardTop[0], kCardHeight, "Swap",
         "Drag a gem onto a neighbour. Three or more in a line clear.");
    const int swapBoard[9] = {2, 3, 1, 3, 5, 4, 4, 3, 0};
    miniBoard(cr, 58, swapY, 3, 3, swapBoard, s);
    roundedRect(cr, 58 + 3, swapY + s + 3, 2 * s - 6, s - 6, 14);
    cairo_set_line_width(cr, 4);
    setColor(cr, hex(0xFFF6A0));
    cairo_stroke(cr);
    curvedArrow(cr, 58 + s * 0.35, swapY + s * 1.2, 58 + s * 1.65, swapY + s * 1.2, 40);
    curvedArrow(cr, 58 + s * 1.65, swapY + s * 1.85, 58 + s * 0.35, swapY + s * 1.85, -40);
    // Slide: a row moves as a ring, the gem leaving right comes back on the left.
    const double slideY = kCardTop[1] + 70;
    card(cr, kCardTop[1], kCardHeight, "Slide",
         "Drag a whole row or column. It wraps around; three or more touching gems clear.");
    const int slideRow[4] = {1, 5, 1, 1};
    miniBoard(cr, 44, slideY, 4, 1, slideRow, s);
    // Slid one step left, the diamond wraps to the far end and three stars meet.
    curvedArrow(cr, 44 + s * 0.4, slideY - 10, 44 + s * 3.6, slideY - 10, 46);
    symbol::arrow(cr, 44 + s * 2, slideY + s + 34, 120, M_PI, hex(0x9FE8FF));
    // Tap: a group of four yellow stars, touched.
    const double tapY = kCardTop[2] + 16;
    card(cr, kCardTop[2], kCardHeight, "Tap",
         "Tap a group of three or more touching gems of one kind.");
    const int tapBoard[9] = {1, 1, 3, 0, 1, 1, 2, 3, 0};
    miniBoard(cr, 58, tapY, 3, 3, tapBoard, s);
    const int group[8] = {0, 0, 1, 0, 1, 1, 2, 1};
    groupOutline(cr, 58, tapY, s, group, 4);
    symbol::finger(cr, 58 + s * 1.75, tapY + s * 1.75, 90);
    drawText(cr, "Bigger groups and chains score more.", kW / 2.0, kClosingLineY, paragraphStyle(),
             Align::Centre);
}

void screen2(cairo_t* cr) {
    backdrop(
        cr, kW, kH,
        {hex(0x0A1A4A), hex(0x02040E), hex(0x30A0E0), hex(0xE0A040), Sparkles::Stars, "help2"});
    drawText(cr, "Two ways to play", kW / 2.0, 62, headingText(52), Align::Centre);
    const double raceY = kCardTop[0];
    card(cr, raceY, kCardHeight, "Race",
         "Beat the clock: fill the level bar before time runs out. Power-ups from the shop help.");
    symbol::stopwatch(cr, 150, raceY + 78, 130);
    roundedRect(cr, 50, raceY + 158, 200, 22, 11);
    setColor(cr, hex(0x0A0C24, 0.9));
    cairo_fill(cr);
    roundedRect(cr, 53, raceY + 161, 120, 16, 8);
    setVerticalGradient(cr, raceY + 161, raceY + 177, hex(0x8CF4FF), hex(0x1676E0));
    cairo_fill(cr);
    const double zenY = kCardTop[1];
    card(cr, zenY, kCardHeight, "Zen",
         "No timer at all. Relax and play through the levels at your own pace.");
    symbol::lotus(cr, 110, zenY + 100, 130);
    // no clock: a stopwatch struck through
    symbol::stopwatch(cr, 210, zenY + 88, 90);
    cairo_move_to(cr, 172, zenY + 50);
    cairo_line_to(cr, 248, zenY + 130);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 14);
    setColor(cr, hex(0x1E1430));
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, 8);
    setColor(cr, hex(0xFF4A4A));
    cairo_stroke(cr);
    const double specialsY = kCardTop[2];
    card(cr, specialsY, kCardHeight, "Specials",
         "Line up four for a bomb, five for a super gem that clears its row and column.");
    // four hearts make a bomb, five diamonds a super gem
    const double bombY = specialsY + 50, superY = specialsY + 136;
    for (int i = 0; i < 4; ++i) drawGem(cr, 3, 52 + 30 * i, bombY, 13);
    symbol::arrow(cr, 186, bombY, 34, 0, hex(0xFFE066));
    drawGem(cr, 3, 236, bombY, 24);
    symbol::bomb(cr, 250, bombY + 22, 36);
    for (int i = 0; i < 5; ++i) drawGem(cr, 5, 46 + 26 * i, superY, 12);
    symbol::arrow(cr, 186, superY, 34, 0, hex(0xFFE066));
    drawGem(cr, 5, 236, superY, 22);
    symbol::superRing(cr, 236, superY, 70, gemColour(5));
    drawText(cr, "Clear gems with a clock for extra time in Race.", kW / 2.0, kClosingLineY,
             paragraphStyle(), Align::Centre, 600);
}

}  // namespace

void addHelpPictures(PictureList& list) {
    list.push_back({"hp_screen1.png", kW, kH, screen1, true});
    list.push_back({"hp_screen2.png", kW, kH, screen2, true});
}

}  // namespace assetgen
