// AppIcon: the game's icon for the desktop (launcher, window, package): a glowing star gem
// over a deep violet tile, flanked by a heart and a diamond. One drawing serves the pixel sizes
// and the scalable SVG, whose soft shadows are embedded as small masks under vector bodies.
#include <cairo-svg.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "Gems.h"
#include "Pack.h"

namespace assetgen {

namespace {

constexpr int kIconSizes[] = {48, 128, 256};
constexpr int kSvgSize = 256;

// Rays of light fanning out from behind the star gem.
void lightRays(cairo_t* cr, double cx, double cy, double reach) {
    constexpr int kRays = 12;
    for (int i = 0; i < kRays; ++i) {
        const double a = (i + 0.5) * 2 * M_PI / kRays, spread = M_PI / kRays * 0.45;
        cairo_move_to(cr, cx, cy);
        cairo_arc(cr, cx, cy, reach, a - spread, a + spread);
        cairo_close_path(cr);
    }
    cairo_pattern_t* glow = cairo_pattern_create_radial(cx, cy, 0, cx, cy, reach);
    cairo_pattern_add_color_stop_rgba(glow, 0, 1.0, 0.93, 0.62, 0.55);
    cairo_pattern_add_color_stop_rgba(glow, 1, 1.0, 0.62, 0.85, 0.0);
    cairo_set_source(cr, glow);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
}

// A four-pointed glint, white with a soft halo.
void glint(cairo_t* cr, double cx, double cy, double r) {
    cairo_pattern_t* halo = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r * 0.9);
    cairo_pattern_add_color_stop_rgba(halo, 0, 1, 1, 1, 0.7);
    cairo_pattern_add_color_stop_rgba(halo, 1, 1, 1, 1, 0);
    cairo_set_source(cr, halo);
    cairo_arc(cr, cx, cy, r * 0.9, 0, 2 * M_PI);
    cairo_fill(cr);
    starPath(cr, cx, cy, 4, r, r * 0.16);
    setColor(cr, hex(0xFFFFFF));
    cairo_fill(cr);
}

void drawAppIcon(cairo_t* cr, double s) {
    const double m = s * 0.06, side = s - 2 * m, radius = s * 0.2;
    const int px = int(std::lround(s));
    auto tile = [&](cairo_t* c) { roundedRect(c, m, m, side, side, radius); };

    softShape(cr, px, px, tile, {0, 0, 0, 0.5}, s * 0.012, s * 0.03, int(s * 0.03));
    tile(cr);
    setColor(cr, hex(0x0C0426));  // the outline: the tile's own hue, deepened
    cairo_fill(cr);
    const double inset = s * 0.03;
    roundedRect(cr, m + inset, m + inset, side - 2 * inset, side - 2 * inset, radius - inset);
    setVerticalGradient(cr, m, m + side, hex(0x4A1470), hex(0x140A40));
    cairo_fill_preserve(cr);
    setRadialGradient(cr, s * 0.5, s * 0.46, s * 0.42, hex(0x7A3AD0, 0.85), hex(0x7A3AD0, 0.0));
    cairo_fill(cr);

    cairo_save(cr);
    roundedRect(cr, m + inset, m + inset, side - 2 * inset, side - 2 * inset, radius - inset);
    cairo_clip(cr);
    lightRays(cr, s * 0.5, s * 0.44, s * 0.46);
    cairo_restore(cr);

    drawGem(cr, 3, s * 0.27, s * 0.72, s * 0.145);  // red heart, lower left
    drawGem(cr, 5, s * 0.73, s * 0.72, s * 0.145);  // cyan diamond, lower right
    drawGem(cr, 1, s * 0.5, s * 0.45, s * 0.27);    // the yellow star, in front
    glint(cr, s * 0.71, s * 0.25, s * 0.085);

    glossRoundedRect(cr, m + inset, m + inset, side - 2 * inset, side - 2 * inset, radius - inset,
                     0.28);
}

std::string pngName(int size) {
    char name[32];
    std::snprintf(name, sizeof name, "app_icon_%d.png", size);
    return name;
}

}  // namespace

void addAppIconPictures(PictureList& list) {
    for (int size : kIconSizes)
        list.push_back({pngName(size), size, size, [size](cairo_t* cr) { drawAppIcon(cr, size); }});
}

void writeAppIconSvg(const std::string& dir) {
    const std::string path = dir + "/app_icon.svg";
    cairo_surface_t* svg = cairo_svg_surface_create(path.c_str(), kSvgSize, kSvgSize);
    cairo_svg_surface_restrict_to_version(svg, CAIRO_SVG_VERSION_1_1);
    cairo_svg_surface_set_document_unit(svg, CAIRO_SVG_UNIT_PX);
    cairo_t* cr = cairo_create(svg);
    drawAppIcon(cr, kSvgSize);
    cairo_destroy(cr);
    cairo_surface_finish(svg);
    const cairo_status_t status = cairo_surface_status(svg);
    cairo_surface_destroy(svg);
    if (status != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "assetgen: cannot write %s: %s\n", path.c_str(),
                     cairo_status_to_string(status));
        std::exit(1);
    }
}

}  // namespace assetgen
