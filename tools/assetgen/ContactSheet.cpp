// The contact sheet: every picture of the pack as a labelled thumbnail over a checkerboard,
// so that transparent parts show.
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Jobs.h"
#include "Pack.h"
#include "Text.h"

namespace assetgen {

// Places each picture by its index in pngs, whose names are relative to dir, filling rows from
// left to right.
void writeContactSheet(const std::string& dir, const std::vector<std::string>& pngs,
                       const std::string& out, double scale) {
    const int cell = int(std::lround(150 * scale)), label = int(std::lround(18 * scale));
    // Rounds up: 14 pictures take one row, 15 take two.
    const int columns = 14, rows = int((pngs.size() + columns - 1) / columns);
    Surface sheet = newSurface(columns * cell, rows * (cell + label));
    Context cr = newContext(sheet.get());
    cairo_set_source_rgb(cr.get(), 0.12, 0.12, 0.16);
    cairo_paint(cr.get());
    TextStyle st;
    st.face = Face::Sans;
    st.size = 11 * scale;
    for (size_t i = 0; i < pngs.size(); ++i) {
        double x = double(i % columns) * cell, y = double(i / columns) * (cell + label);
        Surface pic(cairo_image_surface_create_from_png((dir + "/" + pngs[i]).c_str()));
        // A failed load yields a surface with an error status, not null. Its slot stays dark and
        // unlabelled, and later pictures keep their places.
        if (cairo_surface_status(pic.get()) != CAIRO_STATUS_SUCCESS) continue;
        double pad = 6 * scale, inner = cell - 2 * pad;
        for (int cy = 0; cy < 8; ++cy)
            for (int cx = 0; cx < 8; ++cx) {
                double g = (cx + cy) % 2 ? 0.42 : 0.52;
                cairo_set_source_rgb(cr.get(), g, g, g);
                cairo_rectangle(cr.get(), x + pad + cx * inner / 8, y + pad + cy * inner / 8,
                                inner / 8, inner / 8);
                cairo_fill(cr.get());
            }
        int w = cairo_image_surface_get_width(pic.get()),
            h = cairo_image_surface_get_height(pic.get());
        // The tighter side decides, so proportions hold: 640 x 960 in an inner box of 138 becomes
        // 92 x 138, centred with 23 pixels on each side. Smaller pictures are enlarged.
        double s = std::min(inner / w, inner / h);
        cairo_save(cr.get());
        // Translating before scaling keeps these offsets in sheet pixels.
        cairo_translate(cr.get(), x + pad + (inner - w * s) / 2, y + pad + (inner - h * s) / 2);
        cairo_scale(cr.get(), s, s);
        cairo_set_source_surface(cr.get(), pic.get(), 0, 0);
        // The filter belongs to the source pattern, so it must be set after the source.
        cairo_pattern_set_filter(cairo_get_source(cr.get()), CAIRO_FILTER_GOOD);
        cairo_paint(cr.get());
        cairo_restore(cr.get());
        // Drops the four characters of ".png"; names are expected to end that way.
        std::string name = pngs[i].substr(0, pngs[i].size() - 4);
        drawText(cr.get(), name, x + cell / 2.0, y + cell + label * 0.35, st, Align::Centre,
                 cell - 4);
    }
    cairo_surface_flush(sheet.get());
    writePng(sheet.get(), out, true);
}

}  // namespace assetgen
