/*
 * Paints whole moods, soft clouds and the sunken panel of a list straight onto a caller's cairo
 * context. A backdrop is built from back to front: a vertical gradient, three wide glows, a faint
 * lattice, the particles its mood selects, then a vignette that darkens them all. One Random,
 * seeded from the mood, goes by reference through the helpers, so adding or removing a draw shifts
 * everything random that comes after it. The helpers expect an empty path and leave one behind,
 * since cairo's plain fill and stroke consume it.
 */
#include "Backdrops.h"

#include <cmath>

#include "Ui.h"

namespace assetgen {

namespace {

// The gradient reaches zero alpha exactly at the circle's radius, so the disc shows no rim.
void glowAt(cairo_t* cr, double x, double y, double r, const Rgba& c) {
    setRadialGradient(cr, x, y, r, c, withAlpha(c, 0));
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    cairo_fill(cr);
}

void bokeh(cairo_t* cr, Random& rnd, int w, int h, int count, const Rgba& c, double rmin,
           double rmax, bool ring) {
    for (int i = 0; i < count; ++i) {
        double x = rnd.range(0, w), y = rnd.range(0, h), r = rnd.range(rmin, rmax);
        // withAlpha replaces the alpha, so the strength of c is folded in here. With c.a = 0.8 the
        // result runs from 0.2 to 0.8, and a ring's outline, at 0.6 of that, from 0.12 to 0.48.
        double a = rnd.range(0.25, 1.0) * c.a;
        if (ring) {
            cairo_new_path(cr);
            cairo_arc(cr, x, y, r, 0, 2 * M_PI);
            setRadialGradient(cr, x - r * 0.3, y - r * 0.3, r * 1.2, withAlpha(c, a * 0.2),
                              withAlpha(c, a * 0.05));
            cairo_fill_preserve(cr);
            setColor(cr, withAlpha(c, a * 0.6));
            cairo_set_line_width(cr, std::max(1.0, r * 0.08));
            cairo_stroke(cr);
        } else {
            setRadialGradient(cr, x, y, r, withAlpha(c, a), withAlpha(c, 0));
            cairo_arc(cr, x, y, r, 0, 2 * M_PI);
            cairo_fill(cr);
        }
    }
}

void starField(cairo_t* cr, Random& rnd, int w, int h, int count, double maxY) {
    for (int i = 0; i < count; ++i) {
        // maxY is a fraction of the height: 0.8 on 960 pixels keeps star centres above y = 768.
        double x = rnd.range(0, w), y = rnd.range(0, h * maxY), r = rnd.range(0.6, 2.0);
        double a = rnd.range(0.3, 0.95);
        cairo_arc(cr, x, y, r, 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 1, 1, 1, a);
        cairo_fill(cr);
        // Radii run from 0.6 to 2.0, so about one star in five passes 1.7 and gets a halo.
        if (r > 1.7) glowAt(cr, x, y, r * 5, {1, 1, 1, 0.25});
    }
}

}  // namespace

void backdrop(cairo_t* cr, int w, int h, const Mood& m) {
    Random rnd(m.seed);
    setVerticalGradient(cr, 0, h, m.top, m.bottom);
    cairo_paint(cr);
    glowAt(cr, w * rnd.range(0.1, 0.4), h * rnd.range(0.05, 0.3), w * 0.9,
           withAlpha(m.glowA, 0.45));
    glowAt(cr, w * rnd.range(0.6, 0.95), h * rnd.range(0.55, 0.9), w * 0.8,
           withAlpha(m.glowB, 0.35));
    // The centre lies below the bottom edge, so only the upper part of this glow shows: at 640 x
    // 960 it sits at y = 1008 and reaches up to y = 560.
    glowAt(cr, w * 0.5, h * 1.05, w * 0.7, withAlpha(m.glowA, 0.25));

    // A faint lattice of facets, the game's signature pattern.
    cairo_save(cr);
    cairo_set_line_width(cr, 1.5);
    // Each line drifts sideways by 0.6 h on its way down, so the starts must run well past both
    // sides or the corners would stay bare. All lines join one path and are stroked once, which
    // keeps the crossings as faint as the lines.
    for (int i = -h; i < w + h; i += 80) {
        cairo_move_to(cr, i, 0);
        cairo_line_to(cr, i + h * 0.6, h);
        cairo_move_to(cr, i + h * 0.6, 0);
        cairo_line_to(cr, i, h);
    }
    cairo_set_source_rgba(cr, 1, 1, 1, 0.035);
    cairo_stroke(cr);
    cairo_restore(cr);

    switch (m.sparkles) {
        case Sparkles::Bubbles:
            for (int i = 0; i < 5; ++i) {  // light rays from the surface
                double x = w * (0.1 + 0.2 * i + rnd.range(-0.05, 0.05));
                cairo_move_to(cr, x - 20, 0);
                cairo_line_to(cr, x + 20, 0);
                // A ray widens from 40 pixels to 130 and leans further right with each i. It ends
                // at 0.8 h, where its gradient has faded to nothing, so no lower edge shows.
                cairo_line_to(cr, x + 120 + 40 * i, h * 0.8);
                cairo_line_to(cr, x - 10 + 40 * i, h * 0.8);
                cairo_close_path(cr);
                setVerticalGradient(cr, 0, h * 0.8, withAlpha(m.glowA, 0.16),
                                    withAlpha(m.glowA, 0));
                cairo_fill(cr);
            }
            bokeh(cr, rnd, w, h, 40, withAlpha(hex(0xBFF4FF), 0.8), 4, 22, true);
            break;
        case Sparkles::Stars:
            starField(cr, rnd, w, h, 160, 1.0);
            bokeh(cr, rnd, w, h, 14, withAlpha(m.glowB, 0.35), 30, 90, false);
            break;
        case Sparkles::Fireflies:
            bokeh(cr, rnd, w, h, 22, withAlpha(m.glowB, 0.3), 30, 90, false);
            for (int i = 0; i < 50; ++i) {
                double x = rnd.range(0, w), y = rnd.range(0, h);
                glowAt(cr, x, y, rnd.range(6, 16), hex(0xE8FF80, rnd.range(0.4, 0.9)));
                // A small bright core over the glow, drawn second so that the glow does not tint
                // it.
                cairo_arc(cr, x, y, 1.6, 0, 2 * M_PI);
                cairo_set_source_rgba(cr, 1, 1, 0.8, 0.95);
                cairo_fill(cr);
            }
            break;
        case Sparkles::Embers:
            bokeh(cr, rnd, w, h, 26, withAlpha(m.glowB, 0.3), 20, 80, false);
            for (int i = 0; i < 70; ++i) {
                double x = rnd.range(0, w), y = rnd.range(0, h);
                glowAt(cr, x, y, rnd.range(4, 10), hex(0xFFB040, rnd.range(0.4, 0.9)));
            }
            break;
        case Sparkles::Aurora:
            starField(cr, rnd, w, h, 120, 0.8);
            {
                // curtains of light, blurred so that they have no edge
                Surface curtains = layer(w, h, [&](cairo_t* l) {
                    // Each band is a closed strip: its wavy top edge runs left to right, its
                    // bottom edge back again. Both reach past the right side, so no upright edge
                    // shows there.
                    for (int band = 0; band < 3; ++band) {
                        double y0 = h * (0.12 + 0.12 * band);
                        cairo_move_to(l, -20, y0);
                        for (int x = 0; x <= w + 40; x += 40)
                            cairo_line_to(l, x, y0 + std::sin(x * 0.01 + band * 1.7) * 60);
                        for (int x = w + 40; x >= -20; x -= 40)
                            cairo_line_to(l, x, y0 + 140 + std::sin(x * 0.012 + band) * 50);
                        cairo_close_path(l);
                        Rgba c = band % 2 ? m.glowB : m.glowA;
                        // The range matches the extremes of the waves: the top edge rises to y0 -
                        // 60 and the bottom edge falls to y0 + 140 + 50.
                        setVerticalGradient(l, y0 - 60, y0 + 190, withAlpha(c, 0.05),
                                            withAlpha(c, 0.26));
                        cairo_fill(l);
                    }
                });
                // Blurring needs the separate layer, because it works on a whole surface and would
                // smear the backdrop painted so far.
                blur(curtains.get(), 40);
                paintSurface(cr, curtains.get(), 0, 0);
            }
            break;
        case Sparkles::Nebula:
            for (int i = 0; i < 8; ++i)
                glowAt(cr, rnd.range(0, w), rnd.range(0, h), rnd.range(80, 220),
                       withAlpha(i % 2 ? m.glowA : m.glowB, 0.16));
            // Stars come after the clouds of light so that they stay crisp.
            starField(cr, rnd, w, h, 220, 1.0);
            break;
        case Sparkles::Petals:
            bokeh(cr, rnd, w, h, 30, withAlpha(hex(0xFFB8D8), 0.35), 16, 60, false);
            bokeh(cr, rnd, w, h, 20, withAlpha(hex(0xFFE0F0), 0.6), 3, 8, false);
            break;
    }
    // Vignette: the corners fall away into the dark.
    cairo_pattern_t* v =
        cairo_pattern_create_radial(w / 2.0, h / 2.0, h * 0.3, w / 2.0, h / 2.0, h * 0.75);
    // Clear out to 0.3 h, darkest from 0.75 h. At 640 x 960 a corner is 577 pixels from the
    // centre, between 288 and 720, and so gets about 0.37 black.
    cairo_pattern_add_color_stop_rgba(v, 0, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(v, 1, 0, 0, 0, 0.55);
    cairo_set_source(cr, v);
    cairo_paint(cr);
    cairo_pattern_destroy(v);
}

void cloud(cairo_t* cr, int w, int h, const Rgba& c, const std::string& seed, int puffs) {
    Random rnd(seed);
    Surface puffLayer = layer(w, h, [&](cairo_t* l) {
        for (int i = 0; i < puffs; ++i) {
            double t = (i + 0.5) / puffs;
            double x = w * (0.15 + 0.7 * t) + rnd.range(-w * 0.05, w * 0.05);
            // Puffs shrink towards the ends: with five, the middle keeps its full radius and the
            // outermost 0.68 of it.
            double r = h * rnd.range(0.18, 0.3) * (1.0 - std::fabs(t - 0.5) * 0.8);
            double y = h * 0.58 - r * 0.3 + rnd.range(-h * 0.06, h * 0.06);
            cairo_arc(l, x, y, r, 0, 2 * M_PI);
            setRadialGradient(l, x - r * 0.3, y - r * 0.4, r * 1.3, shade(c, 0.4), shade(c, -0.08));
            cairo_fill(l);
        }
    });
    // The radius follows the height; below 13 pixels it becomes 0 and the puffs stay sharp.
    blur(puffLayer.get(), int(h * 0.08));
    paintSurface(cr, puffLayer.get(), 0, 0, c.a);
}

void listWell(cairo_t* cr, double x, double y, double w, double h) {
    roundedRect(cr, x, y, w, h, 18);
    setVerticalGradient(cr, y, y + h, hex(0x000000, 0.35), hex(0x000000, 0.5));
    cairo_fill(cr);
    // Inset by half the line width, so the outer edge of the stroke meets the panel's edge.
    roundedRect(cr, x + 1, y + 1, w - 2, h - 2, 17);
    setVerticalGradient(cr, y, y + h, hex(0x000000, 0.6), hex(0xFFFFFF, 0.25));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

}  // namespace assetgen
