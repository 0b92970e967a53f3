#include "Gems.h"

#include <cmath>
#include <vector>

namespace assetgen {

namespace {

struct Pt {
    double x, y;
};

// Outline of each cut on a unit radius, y pointing down. Curved cuts are finely sampled.
// Type order follows the colour table: 0 white round, 1 yellow star, 2 green emerald cut,
// 3 red heart, 4 purple triangle, 5 cyan diamond, 6 blue square, 7 light-blue teardrop,
// 8 pink hexagonal prism.
std::vector<Pt> outline(int type) {
    std::vector<Pt> p;
    auto polygon = [&](int n, double r, double start, double sx = 1, double sy = 1) {
        for (int i = 0; i < n; ++i) {
            double a = start + 2 * M_PI * i / n;
            p.push_back({std::cos(a) * r * sx, std::sin(a) * r * sy});
        }
    };
    switch (type) {
        case 0:
            polygon(64, 0.92, -M_PI / 2);
            break;
        case 1:
            for (int i = 0; i < 10; ++i) {
                double a = -M_PI / 2 + M_PI * i / 5, r = i % 2 ? 0.47 : 1.0;
                p.push_back({std::cos(a) * r, std::sin(a) * r + 0.08});
            }
            break;
        case 2: {
            double w = 0.92, h = 0.64, c = 0.28;
            p = {{-w + c, -h}, {w - c, -h}, {w, -h + c}, {w, h - c},
                 {w - c, h},   {-w + c, h}, {-w, h - c}, {-w, -h + c}};
            break;
        }
        case 3:
            for (int i = 0; i < 64; ++i) {
                double t = M_PI * 2 * i / 64;
                double x = 16 * std::pow(std::sin(t), 3);
                double y =
                    13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
                p.push_back({x / 16.5, -(y + 2.5) / 16.5});
            }
            break;
        case 4:
            for (int i = 0; i < 3; ++i) {
                double a = -M_PI / 2 + 2 * M_PI * i / 3;
                p.push_back({std::cos(a) * 1.1, std::sin(a) * 1.1 + 0.2});
            }
            break;
        case 5:
            p = {{0, -1}, {0.76, 0}, {0, 1}, {-0.76, 0}};
            break;
        case 6: {
            double s = 0.76, c = 0.1;
            p = {{-s + c, -s}, {s - c, -s}, {s, -s + c}, {s, s - c},
                 {s - c, s},   {-s + c, s}, {-s, s - c}, {-s, -s + c}};
            break;
        }
        case 7: {
            double cy = 0.3, r = 0.68;
            double d = 1.0 + cy, t = std::acos(r / d);
            double from = -M_PI / 2 + t, to = -M_PI / 2 - t + 2 * M_PI;
            p.push_back({0, -1.0});
            for (int i = 0; i <= 48; ++i) {
                double a = from + (to - from) * i / 48;
                p.push_back({std::cos(a) * r, cy + std::sin(a) * r});
            }
            break;
        }
        default:
            p = {{0, -1}, {0.6, -0.5}, {0.6, 0.5}, {0, 1}, {-0.6, 0.5}, {-0.6, -0.5}};
            break;
    }
    return p;
}

// The ring of points the crown facets are cut from.
std::vector<Pt> facetRing(int type) {
    std::vector<Pt> fine = outline(type), ring;
    // the round brilliant gets an octagonal table; other curves twelve facets
    size_t step = fine.size() >= 48 ? fine.size() / (type == 0 ? 8 : 12) : 1;
    if (type == 7) {  // teardrop: the apex, then the round part
        ring.push_back(fine[0]);
        for (size_t i = 4; i < fine.size(); i += 5) ring.push_back(fine[i]);
        return ring;
    }
    for (size_t i = 0; i < fine.size(); i += step) ring.push_back(fine[i]);
    if (ring.size() < 6) {  // few corners: cut a facet at every edge middle as well
        std::vector<Pt> split;
        for (size_t i = 0; i < ring.size(); ++i) {
            const Pt& a = ring[i];
            const Pt& b = ring[(i + 1) % ring.size()];
            split.push_back(a);
            split.push_back({(a.x + b.x) / 2, (a.y + b.y) / 2});
        }
        ring = split;
    }
    return ring;
}

Pt centroid(const std::vector<Pt>& p) {
    double x = 0, y = 0;
    for (const Pt& q : p) x += q.x, y += q.y;
    return {x / p.size(), y / p.size()};
}

void polygonPath(cairo_t* cr, const std::vector<Pt>& p, double cx, double cy, double r) {
    cairo_new_path(cr);
    for (size_t i = 0; i < p.size(); ++i) {
        if (i == 0)
            cairo_move_to(cr, cx + p[i].x * r, cy + p[i].y * r);
        else
            cairo_line_to(cr, cx + p[i].x * r, cy + p[i].y * r);
    }
    cairo_close_path(cr);
}

// One facet, with a faint bright line along its edges where it meets its neighbours.
void triangle(cairo_t* cr, Pt a, Pt b, Pt c, const Rgba& colour) {
    cairo_move_to(cr, a.x, a.y);
    cairo_line_to(cr, b.x, b.y);
    cairo_line_to(cr, c.x, c.y);
    cairo_close_path(cr);
    setColor(cr, colour);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 0.7);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.16);
    cairo_stroke(cr);
}

// A small four-pointed sparkle.
void sparkle(cairo_t* cr, double x, double y, double s, double alpha) {
    setRadialGradient(cr, x, y, s * 1.3, {1, 1, 1, alpha * 0.7}, {1, 1, 1, 0});
    cairo_arc(cr, x, y, s * 1.3, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_move_to(cr, x, y - s);
    cairo_curve_to(cr, x + s * 0.12, y - s * 0.12, x + s * 0.12, y - s * 0.12, x + s, y);
    cairo_curve_to(cr, x + s * 0.12, y + s * 0.12, x + s * 0.12, y + s * 0.12, x, y + s);
    cairo_curve_to(cr, x - s * 0.12, y + s * 0.12, x - s * 0.12, y + s * 0.12, x - s, y);
    cairo_curve_to(cr, x - s * 0.12, y - s * 0.12, x - s * 0.12, y - s * 0.12, x, y - s);
    cairo_set_source_rgba(cr, 1, 1, 1, alpha);
    cairo_fill(cr);
}

}  // namespace

Rgba gemColour(int type) {
    static const uint32_t kColours[kGemTypes] = {0xE6E6E6, 0xE6D52E, 0x4EE62E, 0xE6402E, 0x872EE6,
                                                 0x2EE6CC, 0x2E57E6, 0x2EB8E6, 0xE62E9D};
    return hex(type >= 0 && type < kGemTypes ? kColours[type] : 0xFFFFFF);
}

// The colour a gem's shaded facets fall to: a deeper tone of the same hue, not grey.
Rgba gemDeep(int type) {
    static const uint32_t kDeep[kGemTypes] = {0x6A7898, 0xB05A00, 0x0A6418, 0x780812, 0x36086E,
                                              0x046C64, 0x081870, 0x04508A, 0x740640};
    return hex(type >= 0 && type < kGemTypes ? kDeep[type] : 0x808080);
}

void gemPath(cairo_t* cr, int type, double cx, double cy, double r) {
    polygonPath(cr, outline(type), cx, cy, r);
}

void drawGem(cairo_t* cr, int type, double cx, double cy, double r, bool highlight) {
    Rgba base = gemColour(type);
    if (type == 0) base = hex(0xDDE3F0);  // white gems read as cool diamond white
    Rgba deep = gemDeep(type);
    if (highlight) {
        base = shade(base, 0.2);
        deep = mix(deep, base, 0.45);
    }
    // Lit facets go toward white, shaded ones toward the deep tone of the same hue.
    auto tone = [&](double t) {
        return t >= 0 ? shade(base, t) : mix(base, deep, std::min(1.0, -t * 1.6));
    };

    int w = 0, h = 0;
    targetSize(cr, w, h);
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    auto shape = [&](cairo_t* c) {
        cairo_transform(c, &m);
        gemPath(c, type, cx, cy, r);
    };
    if (highlight) {
        softShape(cr, w, h, shape, withAlpha(shade(gemColour(type), 0.3), 1.0), 0, 0,
                  int(r * 0.32));
        softShape(cr, w, h, shape, {1, 1, 1, 0.8}, 0, 0, int(r * 0.14));
    } else {
        softShape(cr, w, h, shape, {0, 0, 0, 0.55}, r * 0.06, r * 0.1, int(r * 0.16));
    }

    std::vector<Pt> ring = facetRing(type);
    Pt c0 = centroid(outline(type));
    Pt centre{c0.x - 0.06, c0.y - 0.08};
    std::vector<Pt> outer, inner;
    const double tableSize =
        type == 0 ? 0.42 : 0.5;  // a brilliant's table is small, its crown deep
    for (const Pt& p : ring) {
        outer.push_back(
            {cx + p.x * r * 1.25 - c0.x * r * 0.25, cy + p.y * r * 1.25 - c0.y * r * 0.25});
        inner.push_back({cx + (centre.x + (p.x - c0.x) * tableSize) * r,
                         cy + (centre.y + (p.y - c0.y) * tableSize) * r});
    }

    cairo_save(cr);
    gemPath(cr, type, cx, cy, r);
    cairo_clip(cr);
    setColor(cr, tone(-0.3));
    cairo_paint(cr);
    const Pt light{-0.7071, -0.7071};
    size_t n = ring.size();
    for (size_t i = 0; i < n; ++i) {
        size_t j = (i + 1) % n;
        Pt a = outer[i], b = outer[j], ta = inner[i], tb = inner[j];
        double ex = ring[j].x - ring[i].x, ey = ring[j].y - ring[i].y;
        double len = std::hypot(ex, ey);
        Pt normal{ey / len, -ex / len};
        double lit = normal.x * light.x + normal.y * light.y;  // -1 .. 1
        Pt tm{(ta.x + tb.x) / 2, (ta.y + tb.y) / 2};
        // A white stone shows fire: its facets catch faint blue and rose tints.
        auto facet = [&](double t, int k) {
            Rgba c = tone(t);
            if (type != 0) return c;
            static const uint32_t kFire[3] = {0xA8DCFF, 0xFFFFFF, 0xFFD8EC};
            return mix(c, hex(kFire[(i + k) % 3]), 0.28);
        };
        triangle(cr, a, b, tm, facet(lit * 0.55, 0));
        triangle(cr, a, tm, ta, facet(lit * 0.55 - 0.16, 1));
        triangle(cr, b, tb, tm, facet(lit * 0.55 + 0.12, 2));
    }
    // The table: the flat top of the stone.
    cairo_new_path(cr);
    for (size_t i = 0; i < n; ++i) cairo_line_to(cr, inner[i].x, inner[i].y);
    cairo_close_path(cr);
    cairo_pattern_t* table =
        cairo_pattern_create_linear(cx - r * 0.5, cy - r * 0.5, cx + r * 0.5, cy + r * 0.5);
    Rgba t0 = tone(0.45), t1 = tone(-0.18);
    cairo_pattern_add_color_stop_rgba(table, 0, t0.r, t0.g, t0.b, 1);
    cairo_pattern_add_color_stop_rgba(table, 1, t1.r, t1.g, t1.b, 1);
    cairo_set_source(cr, table);
    cairo_fill(cr);
    cairo_pattern_destroy(table);
    // Light falling from the top left over the whole stone.
    setRadialGradient(cr, cx - r * 0.45, cy - r * 0.55, r * 1.3, {1, 1, 1, 0.35}, {1, 1, 1, 0});
    cairo_paint(cr);
    setRadialGradient(cr, cx + r * 0.6, cy + r * 0.7, r * 1.0, {0, 0, 0, 0.32}, {0, 0, 0, 0});
    cairo_paint(cr);
    // A specular streak: the window reflected in the upper-left facets.
    cairo_save(cr);
    cairo_translate(cr, cx - r * 0.32, cy - r * 0.42);
    cairo_rotate(cr, -M_PI / 4);
    cairo_scale(cr, r * 0.5, r * 0.16);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    setRadialGradient(cr, cx - r * 0.32, cy - r * 0.42, r * 0.5, {1, 1, 1, 0.55}, {1, 1, 1, 0});
    cairo_fill(cr);
    cairo_restore(cr);

    // Rim highlight (bright toward the light) and a dark outline.
    gemPath(cr, type, cx, cy, r);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, std::max(1.5, r * 0.07));
    Rgba edge = mix(deep, hex(0x000000), 0.45);
    setColor(cr, withAlpha(edge, 0.95));
    cairo_stroke_preserve(cr);
    cairo_pattern_t* rim = cairo_pattern_create_linear(cx - r, cy - r, cx + r, cy + r);
    cairo_pattern_add_color_stop_rgba(rim, 0, 1, 1, 1, 0.95);
    cairo_pattern_add_color_stop_rgba(rim, 0.5, 1, 1, 1, 0.15);
    cairo_pattern_add_color_stop_rgba(rim, 1, 1, 1, 1, 0.0);
    cairo_set_source(cr, rim);
    cairo_set_line_width(cr, std::max(1.0, r * 0.035));
    cairo_stroke(cr);

    sparkle(cr, cx + (centre.x - 0.2) * r, cy + (centre.y - 0.18) * r, r * (highlight ? 0.3 : 0.22),
            highlight ? 1.0 : 0.9);
}

}  // namespace assetgen
