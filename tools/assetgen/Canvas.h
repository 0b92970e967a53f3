// Canvas: the drawing toolkit every picture of the pack is made with, a thin layer over cairo.
// Colours are straight (not premultiplied) RGBA in 0..1; surfaces are cairo ARGB32 images.
// The light always comes from the top left, so every helper that shades places its highlight
// up-left and its shadow down-right.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace assetgen {

struct Rgba {
    double r = 0, g = 0, b = 0, a = 1;
};

/// A colour from 0xRRGGBB and an alpha.
Rgba hex(uint32_t rgb, double a = 1.0);
/// Linear mix of two colours, t = 0 gives `a`.
Rgba mix(const Rgba& a, const Rgba& b, double t);
/// Towards white (t > 0) or black (t < 0) by |t|.
Rgba shade(const Rgba& c, double t);
/// The same colour with another alpha.
Rgba withAlpha(const Rgba& c, double a);

struct SurfaceRelease {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
/// Owned cairo image surface.
using Surface = std::unique_ptr<cairo_surface_t, SurfaceRelease>;
/// A new transparent ARGB32 surface of w x h pixels.
Surface newSurface(int w, int h);
/// Owned cairo context.
using Context = std::unique_ptr<cairo_t, decltype(&cairo_destroy)>;
/// A context drawing on `s`.
Context newContext(cairo_surface_t* s);
/// The pixel size of cr's target: an image surface's own size, or a vector surface's page.
void targetSize(cairo_t* cr, int& w, int& h);

/// Sets the source colour.
void setColor(cairo_t* cr, const Rgba& c);
/// Adds a rounded rectangle to the path.
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
/// Starts a new path: a closed star of `points` tips (outer radius) and notches (inner radius),
/// the first tip straight up.
void starPath(cairo_t* cr, double cx, double cy, int points, double outer, double inner);
/// A vertical linear gradient from `top` (y0) to `bottom` (y1), set as source.
void setVerticalGradient(cairo_t* cr, double y0, double y1, const Rgba& top, const Rgba& bottom);
/// A radial gradient from `inner` at the centre to `outer` at radius r, set as source.
void setRadialGradient(cairo_t* cr, double cx, double cy, double r, const Rgba& inner,
                       const Rgba& outer);

/// Blurs a surface in place (three box passes, close to a gaussian of sigma ~ radius / 2).
void blur(cairo_surface_t* s, int radius);
/// Draws `shape` (a path-filling callback, filled white) as a blurred shadow or glow of colour
/// `c`, offset by (dx, dy), onto cr's target. The target must be w x h.
void softShape(cairo_t* cr, int w, int h, const std::function<void(cairo_t*)>& shape, const Rgba& c,
               double dx, double dy, int radius);
/// Renders `draw` into a fresh w x h layer and returns it (for blurring or masking).
Surface layer(int w, int h, const std::function<void(cairo_t*)>& draw);
/// Paints `src` onto cr at (x, y).
void paintSurface(cairo_t* cr, cairo_surface_t* src, double x, double y, double alpha = 1.0);

/// Deterministic pseudo-random numbers (splitmix64), seeded per picture so that every run
/// draws the same picture whatever the order the pictures are made in.
class Random {
public:
    explicit Random(const std::string& seed);
    /// A number in [0, 1).
    double next();
    /// A number in [lo, hi).
    double range(double lo, double hi) { return lo + (hi - lo) * next(); }

private:
    uint64_t state_;
};

/// A glossy white sheen over the upper part of a rounded rectangle.
void glossRoundedRect(cairo_t* cr, double x, double y, double w, double h, double r,
                      double strength);

}  // namespace assetgen
