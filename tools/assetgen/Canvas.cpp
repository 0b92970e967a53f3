/*
 * Supplies the colour arithmetic, paths, gradients, blurring and random numbers that the pictures
 * are drawn with. Path helpers only build a path and gradient helpers only set the source, so the
 * caller still has to fill or stroke. For soft effects, layer runs a callback on a fresh image,
 * blur rewrites its pixels, and paintSurface puts it on the picture; softShape does a similar
 * round trip but uses the blurred image as a mask for one colour.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace assetgen {

Rgba hex(uint32_t rgb, double a) {
    return {((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0, a};
}

// t is not clamped, so values outside 0..1 extrapolate beyond the two colours.
Rgba mix(const Rgba& a, const Rgba& b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

Rgba shade(const Rgba& c, double t) {
    // The target keeps the alpha of c, so only the colour moves: a channel of 0.5 becomes 0.7 at t
    // = 0.4 and 0.46 at t = -0.08.
    Rgba target = t >= 0 ? Rgba{1, 1, 1, c.a} : Rgba{0, 0, 0, c.a};
    return mix(c, target, std::fabs(t));
}

Rgba withAlpha(const Rgba& c, double a) {
    return {c.r, c.g, c.b, a};
}

Surface newSurface(int w, int h) {
    return Surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
}

Context newContext(cairo_surface_t* s) {
    return Context(cairo_create(s), cairo_destroy);
}

void setColor(cairo_t* cr, const Rgba& c) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Limiting r to half the shorter side keeps the corners from overlapping: 40 x 20 with r = 18
    // uses 10 and becomes a pill.
    r = std::min({r, w / 2, h / 2});
    // Without a new sub-path, cairo_arc would draw a line from the previous current point to the
    // first corner.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
    cairo_close_path(cr);
}

void starPath(cairo_t* cr, double cx, double cy, int points, double outer, double inner) {
    cairo_new_path(cr);
    for (int i = 0; i < 2 * points; ++i) {
        // Tips and notches alternate every pi / points; four points put a vertex every 45 degrees.
        // The start at -pi / 2 is up because y grows downwards.
        double a = -M_PI / 2 + M_PI * i / points, r = i % 2 ? inner : outer;
        cairo_line_to(cr, cx + std::cos(a) * r, cy + std::sin(a) * r);
    }
    cairo_close_path(cr);
}

void setVerticalGradient(cairo_t* cr, double y0, double y1, const Rgba& top, const Rgba& bottom) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_set_source(cr, p);
    // The context holds its own reference to the pattern, so ours can go at once.
    cairo_pattern_destroy(p);
}

void setRadialGradient(cairo_t* cr, double cx, double cy, double r, const Rgba& inner,
                       const Rgba& outer) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(p, 0, inner.r, inner.g, inner.b, inner.a);
    cairo_pattern_add_color_stop_rgba(p, 1, outer.r, outer.g, outer.b, outer.a);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
}

namespace {

// One box pass of half-width r along rows (stride 1) or columns, on 4 interleaved channels.
void boxPass(std::vector<float>& px, int w, int h, int r, bool horizontal) {
    int len = horizontal ? w : h, lines = horizontal ? h : w;
    std::vector<float> line(len * 4), out(len * 4);
    for (int l = 0; l < lines; ++l) {
        for (int i = 0; i < len; ++i) {
            size_t idx = horizontal ? (size_t(l) * w + i) : (size_t(i) * w + l);
            for (int c = 0; c < 4; ++c) line[i * 4 + c] = px[idx * 4 + c];
        }
        for (int c = 0; c < 4; ++c) {
            double sum = 0;
            // Clamping repeats the edge pixel, so the window has 2r + 1 samples even at the
            // borders.
            for (int i = -r; i <= r; ++i) sum += line[std::clamp(i, 0, len - 1) * 4 + c];
            for (int i = 0; i < len; ++i) {
                out[i * 4 + c] = float(sum / (2 * r + 1));
                // Slides the window instead of summing it anew, so the cost does not grow with r.
                // With r = 2, moving on from i = 5 adds sample 8 and drops sample 3.
                sum += line[std::min(i + r + 1, len - 1) * 4 + c];
                sum -= line[std::max(i - r, 0) * 4 + c];
            }
        }
        for (int i = 0; i < len; ++i) {
            size_t idx = horizontal ? (size_t(l) * w + i) : (size_t(i) * w + l);
            for (int c = 0; c < 4; ++c) px[idx * 4 + c] = out[i * 4 + c];
        }
    }
}

}  // namespace

void blur(cairo_surface_t* s, int radius) {
    if (radius <= 0) return;
    // Pixels are read and written behind cairo's back: pending drawing must be flushed first, and
    // cairo told of the change at the end. The code expects 32-bit pixels.
    cairo_surface_flush(s);
    int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    int stride = cairo_image_surface_get_stride(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    std::vector<float> px(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 4; ++c)
                px[(size_t(y) * w + x) * 4 + c] = (row[x] >> (8 * c)) & 0xff;
    }
    // Three passes reach 3r pixels: radius 40 gives r = 20 and a reach of 60. Floats carry the
    // fractions through, so rounding happens once, on writing back.
    int r = std::max(1, radius / 2);
    for (int pass = 0; pass < 3; ++pass) {
        boxPass(px, w, h, r, true);
        boxPass(px, w, h, r, false);
    }
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
        for (int x = 0; x < w; ++x) {
            uint32_t v = 0;
            for (int c = 0; c < 4; ++c) {
                long q = std::lround(px[(size_t(y) * w + x) * 4 + c]);
                v |= uint32_t(std::clamp(q, 0L, 255L)) << (8 * c);
            }
            row[x] = v;
        }
    }
    cairo_surface_mark_dirty(s);
}

void targetSize(cairo_t* cr, int& w, int& h) {
    cairo_surface_t* target = cairo_get_target(cr);
    if (cairo_surface_get_type(target) == CAIRO_SURFACE_TYPE_IMAGE) {
        w = cairo_image_surface_get_width(target);
        h = cairo_image_surface_get_height(target);
        return;
    }
    // A vector page (the scalable icon) has no size getter: its unclipped extents are the page.
    cairo_save(cr);
    // Dropping the transform and clip gives the page in its own units; the restore brings both
    // back for the caller.
    cairo_identity_matrix(cr);
    cairo_reset_clip(cr);
    double x0, y0, x1, y1;
    cairo_clip_extents(cr, &x0, &y0, &x1, &y1);
    cairo_restore(cr);
    w = int(std::ceil(x1));
    h = int(std::ceil(y1));
}

Surface layer(int w, int h, const std::function<void(cairo_t*)>& draw) {
    Surface s = newSurface(w, h);
    Context cr = newContext(s.get());
    draw(cr.get());
    // Finishes the drawing so that callers such as blur can read the pixels directly.
    cairo_surface_flush(s.get());
    return s;
}

void softShape(cairo_t* cr, int w, int h, const std::function<void(cairo_t*)>& shape, const Rgba& c,
               double dx, double dy, int radius) {
    // Blur only the shape's own box (plus the blur's reach), not the whole picture.
    Surface probe = newSurface(1, 1);
    Context pc = newContext(probe.get());
    cairo_translate(pc.get(), dx, dy);
    // The callback must leave its path unfilled: it runs once here to be measured and again below
    // to be filled. Fill extents ignore the surface size, so one pixel is enough.
    shape(pc.get());
    cairo_identity_matrix(pc.get());
    double x0, y0, x1, y1;
    cairo_fill_extents(pc.get(), &x0, &y0, &x1, &y1);
    // Wider than the blur's reach, so the shadow is not cut off within the picture: radius 10
    // reaches 15 pixels and gets 22.
    const int margin = 2 * radius + 2;
    int left = std::max(0, int(std::floor(x0)) - margin),
        top = std::max(0, int(std::floor(y0)) - margin);
    int right = std::min(w, int(std::ceil(x1)) + margin),
        bottom = std::min(h, int(std::ceil(y1)) + margin);
    // A shape wholly outside the picture leaves no box to draw.
    if (right <= left || bottom <= top) return;
    Surface mask = layer(right - left, bottom - top, [&](cairo_t* m) {
        // Moves the box's corner to the mask's origin; painting the mask at (left, top) undoes it.
        cairo_translate(m, dx - left, dy - top);
        shape(m);
        cairo_set_source_rgba(m, 1, 1, 1, 1);
        cairo_fill(m);
    });
    blur(mask.get(), radius);
    cairo_save(cr);
    // The mask is in target pixels, so the caller's transform must not apply to it.
    cairo_identity_matrix(cr);
    setColor(cr, c);
    cairo_mask_surface(cr, mask.get(), left, top);
    cairo_restore(cr);
}

void paintSurface(cairo_t* cr, cairo_surface_t* src, double x, double y, double alpha) {
    cairo_save(cr);
    cairo_set_source_surface(cr, src, x, y);
    cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
}

Random::Random(const std::string& seed) : state_(1469598103934665603ull) {
    // Multiplying after each byte makes the order of the characters count, not just which ones
    // occur.
    for (unsigned char ch : seed) state_ = (state_ ^ ch) * 1099511628211ull;
}

double Random::next() {
    uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    z ^= z >> 31;
    // Keeps the top 53 bits, which a double holds exactly, so the result stays below 1.
    return double(z >> 11) / double(1ull << 53);
}

void glossRoundedRect(cairo_t* cr, double x, double y, double w, double h, double r,
                      double strength) {
    cairo_save(cr);
    roundedRect(cr, x, y, w, h, r);
    cairo_clip(cr);
    double gh = h * 0.5;
    // Ends at 0.56 h while the gradient stops at 0.5 h; the last strip holds the faintest colour.
    roundedRect(cr, x + h * 0.08, y + h * 0.06, w - h * 0.16, gh, r * 0.8);
    setVerticalGradient(cr, y, y + gh, {1, 1, 1, strength}, {1, 1, 1, strength * 0.08});
    cairo_fill(cr);
    cairo_restore(cr);
}

}  // namespace assetgen
