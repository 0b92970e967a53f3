// PixelCanvas: rasterising and blending. A pixel is drawn when its centre lies inside the shape,
// with edges half-open (left and top in, right and bottom out), so two triangles that share an
// edge never both draw a pixel of it.
#include "engine/render/PixelCanvas.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {
namespace {

constexpr int kAlphaByte = SDL_BYTEORDER == SDL_LIL_ENDIAN ? 3 : 0;  // of a pixel in memory

// The row loops below are plain loops the compiler vectorises; on x86-64 each is also built for
// AVX2 and the better one is picked when the program starts.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__SANITIZE_ADDRESS__)
#define LUMORA_ROW_LOOP __attribute__((target_clones("avx2", "default")))
#else
#define LUMORA_ROW_LOOP
#endif

// t / 255 rounded down, exact for every t up to 65535 (any product of two channels).
inline uint16_t div255(uint32_t t) {
    return static_cast<uint16_t>(static_cast<uint16_t>(t + 1 + (t >> 8)) >> 8);
}

// The first pixel whose centre lies at or after canvas coordinate x, kept well inside int.
int firstPixelFrom(float x) {
    const float pixel = std::ceil(x - 0.5f);
    if (!(pixel > -1e7f)) return -10000000;  // NaN too
    return pixel > 1e7f ? 10000000 : static_cast<int>(pixel);
}

// The texel under texel coordinate t (texture coordinate times the picture's size): floor(t)
// kept to 0 .. last; NaN gives 0.
inline int texelAt(float t, float last) {
    t = t > 0.0f ? t : 0.0f;
    return static_cast<int>(t < last ? t : last);
}

// A texel step per pixel, as exactly 1 (or -1) when it differs from that by so little that
// `pixels` of them drift less than 1/256 of a texel.
inline float ownSize(float step, int pixels) {
    const float size = std::fabs(step);
    if (std::fabs(size - 1.0f) * static_cast<float>(pixels) >= 1.0f / 256.0f) return step;
    return step < 0.0f ? -1.0f : 1.0f;
}

// The pixels [first, last) of a row whose texel columns (in order, either way) lie in
// [from, to).
void pixelsOver(const int* columns, int width, int from, int to, int& first, int& last) {
    const int* end = columns + width;
    auto at = [columns](const int* p) { return static_cast<int>(p - columns); };
    if (columns[0] <= columns[width - 1]) {
        first = at(std::partition_point(columns, end, [from](int c) { return c < from; }));
        last = at(std::partition_point(columns, end, [to](int c) { return c < to; }));
    } else {
        first = at(std::partition_point(columns, end, [to](int c) { return c >= to; }));
        last = at(std::partition_point(columns, end, [from](int c) { return c >= from; }));
    }
}

// Four pixels: as bytes in memory, and widened to one 16-bit word a channel for arithmetic.
using FourPixels = uint8_t __attribute__((vector_size(16)));
using FourPixelsWide = uint16_t __attribute__((vector_size(32)));

// a + b for each byte, at most 255.
inline FourPixels addSaturated(FourPixels a, FourPixels b) {
#if defined(__SSE2__)
    return reinterpret_cast<FourPixels>(
        _mm_adds_epu8(reinterpret_cast<__m128i>(a), reinterpret_cast<__m128i>(b)));
#else
    const FourPixels sum = a + b;
    return sum | reinterpret_cast<FourPixels>(sum < a);  // all ones where it overflowed
#endif
}

// Each word divided by 255, rounded down (exact for every product of two channels).
inline void divideBy255(FourPixelsWide& words) {
    words = (words + 1 + (words >> 8)) >> 8;
}

// What a shape's colour does to its premultiplied texels: red, green and blue times the colour
// and the opacity, alpha times the opacity; one factor per byte of a pixel in memory, and the
// same spread over four pixels for the row loops.
struct Tint {
    uint8_t lane[4];
    bool plain;                    // white at full opacity: the texels as they are
    FourPixelsWide factors;        // for copies and source over
    FourPixelsWide colourFactors;  // for additive blending: alpha's is 0

    explicit Tint(SDL_Color color)
        : plain(color.a == 255 && color.r == 255 && color.g == 255 && color.b == 255) {
        const uint32_t pixel = static_cast<uint32_t>(color.a) << 24 |
                               static_cast<uint32_t>(div255(color.r * color.a)) << 16 |
                               static_cast<uint32_t>(div255(color.g * color.a)) << 8 |
                               div255(color.b * color.a);
        std::memcpy(lane, &pixel, sizeof lane);
        for (int i = 0; i < 16; ++i) {
            factors[i] = lane[i % 4];
            colourFactors[i] = i % 4 == kAlphaByte ? 0 : lane[i % 4];
        }
    }
    /// One pixel tinted.
    uint32_t apply(uint32_t pixel) const {
        uint8_t bytes[4];
        std::memcpy(bytes, &pixel, sizeof bytes);
        for (int c = 0; c < 4; ++c) bytes[c] = static_cast<uint8_t>(div255(bytes[c] * lane[c]));
        std::memcpy(&pixel, bytes, sizeof pixel);
        return pixel;
    }
};

// a + (b - a) * weight / 256 for each channel of two premultiplied pixels, two channels at once.
inline uint32_t mix(uint32_t a, uint32_t b, int weight) {
    const uint32_t w = static_cast<uint32_t>(weight), keep = 256u - w;
    const uint32_t redBlue = ((a & 0x00FF00FFu) * keep + (b & 0x00FF00FFu) * w) >> 8;
    const uint32_t alphaGreen = ((a >> 8 & 0x00FF00FFu) * keep + (b >> 8 & 0x00FF00FFu) * w) >> 8;
    return (redBlue & 0x00FF00FFu) | (alphaGreen & 0x00FF00FFu) << 8;
}

// Runs `blend(destination, source)` along a row, on four pixels at a time (the last few padded
// with zeros).
template <class Blend>
inline void eachFourPixels(uint32_t* dst, const uint32_t* src, int count, Blend blend) {
    FourPixels to, from;
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        std::memcpy(&to, dst + i, sizeof to), std::memcpy(&from, src + i, sizeof from);
        blend(to, from);
        std::memcpy(dst + i, &to, sizeof to);
    }
    if (i == count) return;
    // The last one to three pixels, one by one (a call to memcpy would cost more).
    const int rest = count - i;
    to = FourPixels{}, from = FourPixels{};
    auto* toBytes = reinterpret_cast<uint8_t*>(&to);
    auto* fromBytes = reinterpret_cast<uint8_t*>(&from);
    for (int k = 0; k < 3; ++k) {
        if (k < rest) std::memcpy(toBytes + 4 * k, dst + i + k, 4);
        if (k < rest) std::memcpy(fromBytes + 4 * k, src + i + k, 4);
    }
    blend(to, from);
    for (int k = 0; k < 3; ++k) {
        if (k < rest) std::memcpy(dst + i + k, toBytes + 4 * k, 4);
    }
}

// `pixels` tinted by `factors`, each channel times its factor / 255, in words.
inline void tinted(const FourPixels& pixels, const FourPixelsWide& factors, FourPixelsWide& out) {
    out = __builtin_convertvector(pixels, FourPixelsWide) * factors;
    divideBy255(out);
}

// The row loops take the source (premultiplied) and the tint: each source channel is first
// multiplied by its lane's factor / 255, which leaves it as it is for white at full opacity.
LUMORA_ROW_LOOP
void copyTinted(uint32_t* dst, const uint32_t* src, int count, const Tint& tint) {
    eachFourPixels(dst, src, count, [&](FourPixels& to, const FourPixels& from) {
        FourPixelsWide source;
        tinted(from, tint.factors, source);
        to = __builtin_convertvector(source, FourPixels);
    });
}

// Source over: each channel becomes source + destination * (255 - source alpha) / 255.
LUMORA_ROW_LOOP
void blendNormal(uint32_t* dst, const uint32_t* src, int count, const Tint& tint) {
    constexpr int a = kAlphaByte;
    eachFourPixels(dst, src, count, [&](FourPixels& to, const FourPixels& from) {
        FourPixelsWide source;
        tinted(from, tint.factors, source);
        const FourPixelsWide keep =
            255 - __builtin_shufflevector(source, source, a, a, a, a, a + 4, a + 4, a + 4, a + 4,
                                          a + 8, a + 8, a + 8, a + 8, a + 12, a + 12, a + 12,
                                          a + 12);
        FourPixelsWide kept = __builtin_convertvector(to, FourPixelsWide) * keep;
        divideBy255(kept);
        to = __builtin_convertvector(kept + source, FourPixels);
    });
}

// Additive: red, green and blue become source + destination, at most 255; alpha stays.
LUMORA_ROW_LOOP
void blendAdditive(uint32_t* dst, const uint32_t* src, int count, const Tint& tint) {
    eachFourPixels(dst, src, count, [&](FourPixels& to, const FourPixels& from) {
        FourPixelsWide source;
        tinted(from, tint.colourFactors, source);
        to = addSaturated(to, __builtin_convertvector(source, FourPixels));
    });
}

// The texels of one texel row under a row of pixels.
LUMORA_ROW_LOOP
void pickTexels(uint32_t* __restrict out, const uint32_t* __restrict texels,
                const int* __restrict columns, int count) {
    for (int i = 0; i < count; ++i) out[i] = texels[columns[i]];
}

// Texels along a line through the picture: under texel coordinates (u, v) + i (du, dv), each
// kept to the picture's texels (lastColumn and lastRow the last of them). Stepped in 1/65536 of
// a texel while the line stays within 8192 texels of the picture's corner (so that no sum
// leaves int), as it does but at absurd scales; else in floats.
LUMORA_ROW_LOOP
void gatherRow(uint32_t* __restrict out, int count, const uint32_t* __restrict texels, int stride,
               float u, float v, float du, float dv, float lastColumn, float lastRow) {
    auto near = [](float t) { return std::fabs(t) < 8192.0f; };  // NaN is not
    const float ends[] = {u, v, u + du * static_cast<float>(count),
                          v + dv * static_cast<float>(count)};
    if (!std::all_of(std::begin(ends), std::end(ends), near)) {
        for (int i = 0; i < count; ++i) {
            const float at = static_cast<float>(i);
            out[i] =
                texels[texelAt(v + dv * at, lastRow) * stride + texelAt(u + du * at, lastColumn)];
        }
        return;
    }
    auto fixed = [](float t) { return static_cast<int32_t>(t * 65536.0f); };
    const int32_t u0 = fixed(u), v0 = fixed(v), du0 = fixed(du), dv0 = fixed(dv);
    const int32_t lastU = static_cast<int32_t>(lastColumn), lastV = static_cast<int32_t>(lastRow);
    for (int i = 0; i < count; ++i) {
        const int32_t column = std::clamp((u0 + du0 * i) >> 16, 0, lastU);
        const int32_t line = std::clamp((v0 + dv0 * i) >> 16, 0, lastV);
        out[i] = texels[line * stride + column];
    }
}

const Tint kUntinted(SDL_Color{255, 255, 255, 255});

// Draws `count` source pixels (premultiplied, not yet tinted) over `dst`.
void blendRow(uint32_t* dst, const uint32_t* src, int count, CanvasBlend blend, const Tint& tint) {
    switch (blend) {
        case CanvasBlend::Copy:
            if (tint.plain) {
                std::memcpy(dst, src, sizeof(uint32_t) * static_cast<size_t>(count));
            } else {
                copyTinted(dst, src, count, tint);
            }
            break;
        case CanvasBlend::Normal:
            blendNormal(dst, src, count, tint);
            break;
        case CanvasBlend::Additive:
            blendAdditive(dst, src, count, tint);
            break;
    }
}

bool sameLook(const SDL_Vertex& a, const SDL_Vertex& b) {
    return std::memcmp(&a.color, &b.color, sizeof a.color) == 0 && a.tex_coord.x == b.tex_coord.x &&
           a.tex_coord.y == b.tex_coord.y;
}

bool sameColor(const SDL_Color& a, const SDL_Color& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// True when a shape in `color` changes no pixel under `blend`: faded out, or adding nothing.
bool showsNothing(const SDL_Color& color, CanvasBlend blend) {
    switch (blend) {
        case CanvasBlend::Copy:
            return false;
        case CanvasBlend::Normal:
            return color.a == 0;
        case CanvasBlend::Additive:
            return div255(color.r * color.a) == 0 && div255(color.g * color.a) == 0 &&
                   div255(color.b * color.a) == 0;
    }
    return false;
}

// A value that changes linearly over a triangle: its value at the first corner and its change
// per canvas pixel along x and y.
struct Plane {
    float at, dx, dy;
    float operator()(float x, float y, SDL_FPoint origin) const {
        return at + dx * (x - origin.x) + dy * (y - origin.y);
    }
};

uint8_t channelAt(const Plane& plane, float x, float y, SDL_FPoint origin) {
    const float value = std::round(plane(x, y, origin));
    return static_cast<uint8_t>(value <= 0.0f ? 0.0f : value >= 255.0f ? 255.0f : value);
}

}  // namespace

// An upright rectangle on the canvas with a texture that runs along its sides (either way).
struct PixelCanvas::Rectangle {
    float x0, y0, x1, y1;  // canvas pixels
    float u0, v0;          // texture coordinates at (x0, y0)
    float dudx, dvdy;      // their change per canvas pixel
    SDL_Color color;

    /// True when triangles `a` and `b` are the two halves of such a rectangle in one colour.
    bool from(const SDL_Vertex* const (&a)[3], const SDL_Vertex* const (&b)[3]);
};

bool PixelCanvas::Rectangle::from(const SDL_Vertex* const (&a)[3],
                                  const SDL_Vertex* const (&b)[3]) {
    const SDL_Vertex* all[6] = {a[0], a[1], a[2], b[0], b[1], b[2]};
    x0 = x1 = all[0]->position.x, y0 = y1 = all[0]->position.y;
    for (const SDL_Vertex* v : all) {
        x0 = std::min(x0, v->position.x), x1 = std::max(x1, v->position.x);
        y0 = std::min(y0, v->position.y), y1 = std::max(y1, v->position.y);
    }
    // Every corner of both triangles on a corner of the box, the same look wherever they meet.
    constexpr float kNear = 1e-3f;
    const SDL_Vertex* corner[4] = {};  // top left, top right, bottom left, bottom right
    int held[2] = {0, 0};              // the corners each triangle holds, one bit each
    for (int i = 0; i < 6; ++i) {
        const SDL_FPoint p = all[i]->position;
        const bool left = std::fabs(p.x - x0) < kNear, right = std::fabs(p.x - x1) < kNear;
        const bool top = std::fabs(p.y - y0) < kNear, bottom = std::fabs(p.y - y1) < kNear;
        if (left == right || top == bottom) return false;  // inside an edge, or too thin
        const int id = (right ? 1 : 0) | (bottom ? 2 : 0);
        if (corner[id] && !sameLook(*corner[id], *all[i])) return false;
        corner[id] = all[i];
        held[i / 3] |= 1 << id;
    }
    // Each holds three corners and the two they miss are opposite: the rectangle's two halves.
    const int missed = (15 ^ held[0]) | (15 ^ held[1]);
    if (__builtin_popcount(held[0]) != 3 || __builtin_popcount(held[1]) != 3 ||
        (missed != 9 && missed != 6)) {
        return false;
    }
    for (int i = 1; i < 4; ++i) {
        if (!sameColor(corner[i]->color, corner[0]->color)) return false;
    }
    // u runs along x only and v along y only.
    if (corner[0]->tex_coord.x != corner[2]->tex_coord.x ||
        corner[1]->tex_coord.x != corner[3]->tex_coord.x ||
        corner[0]->tex_coord.y != corner[1]->tex_coord.y ||
        corner[2]->tex_coord.y != corner[3]->tex_coord.y) {
        return false;
    }
    u0 = corner[0]->tex_coord.x, v0 = corner[0]->tex_coord.y;
    dudx = (corner[1]->tex_coord.x - u0) / (x1 - x0);
    dvdy = (corner[2]->tex_coord.y - v0) / (y1 - y0);
    color = corner[0]->color;
    return true;
}

bool PixelCanvas::parallelogram(const SDL_Vertex* const (&a)[3], const SDL_Vertex* const (&b)[3],
                                const SDL_Vertex* (&corners)[4]) {
    // The corner of each that the other lacks; the two they share.
    int lone = -1, shared = 0, otherLone = 3;
    for (int i = 0; i < 3; ++i) {
        int in = -1;
        for (int j = 0; j < 3; ++j) {
            if (std::memcmp(a[i], b[j], sizeof(SDL_Vertex)) == 0) in = j;
        }
        if (in < 0) {
            lone = i;
        } else {
            ++shared, otherLone -= in;
        }
    }
    if (shared != 2 || lone < 0) return false;
    const SDL_Vertex &from = *a[lone], &to = *b[otherLone];
    const SDL_Vertex &side = *a[(lone + 1) % 3], &other = *a[(lone + 2) % 3];
    // The lone corners opposite, across the middle of the shared edge, in place and texture,
    // and one colour throughout.
    auto opposite = [](float p, float q, float s, float t, float near) {
        return std::fabs(p + q - s - t) <= near;
    };
    if (!opposite(from.position.x, to.position.x, side.position.x, other.position.x, 1e-3f) ||
        !opposite(from.position.y, to.position.y, side.position.y, other.position.y, 1e-3f) ||
        !opposite(from.tex_coord.x, to.tex_coord.x, side.tex_coord.x, other.tex_coord.x, 1e-6f) ||
        !opposite(from.tex_coord.y, to.tex_coord.y, side.tex_coord.y, other.tex_coord.y, 1e-6f) ||
        !sameColor(from.color, to.color) || !sameColor(from.color, side.color) ||
        !sameColor(from.color, other.color)) {
        return false;
    }
    corners[0] = &other, corners[1] = &from, corners[2] = &side, corners[3] = &to;  // `a` first
    return true;
}

PixelCanvas::PixelCanvas(SDL_Surface* target)
    : target_(target),
      source_(static_cast<size_t>(std::max(target->w, 1))),
      columns_(static_cast<size_t>(std::max(target->w, 1))),
      weights_(static_cast<size_t>(std::max(target->w, 1))) {}

uint32_t* PixelCanvas::row(int y) const {
    return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(target_->pixels) +
                                       static_cast<ptrdiff_t>(y) * target_->pitch);
}

void PixelCanvas::fill(const SDL_Rect& area, Color4B color) {
    const int x0 = std::max(area.x, 0), x1 = std::min(area.x + area.w, target_->w);
    const int y0 = std::max(area.y, 0), y1 = std::min(area.y + area.h, target_->h);
    const uint32_t pixel = static_cast<uint32_t>(color.a) << 24 |
                           static_cast<uint32_t>(color.r) << 16 |
                           static_cast<uint32_t>(color.g) << 8 | color.b;
    for (int y = y0; y < y1; ++y) std::fill(row(y) + x0, row(y) + std::max(x0, x1), pixel);
}

void PixelCanvas::drawTriangles(const TexturePixels* texture, CanvasBlend blend,
                                const SDL_Rect& clip, const SDL_Vertex* vertices,
                                const int* indices, int indexCount) {
    const Bounds bounds{std::max(clip.x, 0), std::max(clip.y, 0),
                        std::min(clip.x + clip.w, target_->w),
                        std::min(clip.y + clip.h, target_->h)};
    if (bounds.x0 >= bounds.x1 || bounds.y0 >= bounds.y1) return;
    if (texture && (!texture->data || texture->width <= 0 || texture->height <= 0)) return;
    // True when no pixel of the triangle lies inside the clip.
    auto outside = [&bounds](const SDL_Vertex* const(&triangle)[3]) {
        float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
        for (const SDL_Vertex* corner : triangle) {
            x0 = std::min(x0, corner->position.x), x1 = std::max(x1, corner->position.x);
            y0 = std::min(y0, corner->position.y), y1 = std::max(y1, corner->position.y);
        }
        return firstPixelFrom(x1) <= bounds.x0 || firstPixelFrom(x0) >= bounds.x1 ||
               firstPixelFrom(y1) <= bounds.y0 || firstPixelFrom(y0) >= bounds.y1;
    };
    for (int t = 0; t + 2 < indexCount; t += 3) {
        const SDL_Vertex* const first[3] = {&vertices[indices[t]], &vertices[indices[t + 1]],
                                            &vertices[indices[t + 2]]};
        if (outside(first)) continue;  // as a redrawn area's shapes mostly are
        if (t + 5 < indexCount) {
            const SDL_Vertex* const second[3] = {
                &vertices[indices[t + 3]], &vertices[indices[t + 4]], &vertices[indices[t + 5]]};
            Rectangle shape;
            const SDL_Vertex* quad[4];
            if (shape.from(first, second)) {
                if (!showsNothing(shape.color, blend)) drawRectangle(shape, texture, blend, bounds);
                t += 3;
                continue;
            }
            if (parallelogram(first, second, quad)) {
                if (!showsNothing(quad[0]->color, blend)) {
                    drawConvex(quad, 4, texture, blend, bounds);
                }
                t += 3;
                continue;
            }
        }
        if (!showsNothing(first[0]->color, blend) || !showsNothing(first[1]->color, blend) ||
            !showsNothing(first[2]->color, blend)) {
            drawConvex(first, 3, texture, blend, bounds);
        }
    }
}

void PixelCanvas::drawRectangle(const Rectangle& shape, const TexturePixels* texture,
                                CanvasBlend blend, const Bounds& clip) {
    const int x0 = std::max(clip.x0, firstPixelFrom(shape.x0));
    const int x1 = std::min(clip.x1, firstPixelFrom(shape.x1));
    const int y0 = std::max(clip.y0, firstPixelFrom(shape.y0));
    const int y1 = std::min(clip.y1, firstPixelFrom(shape.y1));
    if (x0 >= x1 || y0 >= y1) return;
    const int width = x1 - x0;
    const Tint tint(shape.color);
    uint32_t* source = source_.data();
    if (!texture) {
        std::fill_n(source, width, 0xFFFFFFFFu);
        for (int y = y0; y < y1; ++y) blendRow(row(y) + x0, source, width, blend, tint);
        return;
    }
    // Texel coordinates at the centre of the first pixel of the rectangle and per pixel; a step
    // that only rounding keeps from one texel (drifting less than 1/256 of a texel across the
    // rectangle) is one: the picture is drawn at its own size, as a copy.
    const float du = ownSize(shape.dudx * texture->width, x1 - x0);
    const float dv = ownSize(shape.dvdy * texture->height, y1 - y0);
    if (smooth_ && (std::fabs(du) != 1.0f || std::fabs(dv) != 1.0f)) {
        drawSmoothRectangle(shape, *texture, du, dv, blend, {x0, y0, x1, y1});
        return;
    }
    const float u = shape.u0 * texture->width + du * (x0 + 0.5f - shape.x0);
    const float v = shape.v0 * texture->height + dv * (y0 + 0.5f - shape.y0);
    int* columns = columns_.data();
    const float lastColumn = static_cast<float>(texture->width - 1);
    for (int i = 0; i < width; ++i) columns[i] = texelAt(u + du * i, lastColumn);
    // At its own size across, a texel row is the source row as it stands.
    const bool ownWidth = du == 1.0f && columns[width - 1] - columns[0] == width - 1;
    // A magnified picture repeats each texel row over several canvas rows: it is made once.
    const float lastRow = static_cast<float>(texture->height - 1);
    const int* spans = blend == CanvasBlend::Copy ? nullptr : texture->rowSpans;
    const uint32_t* made = source;
    int madeRow = -1, first = 0, last = 0;
    for (int y = y0; y < y1; ++y) {
        const int texelRow = texelAt(v + dv * (y - y0), lastRow);
        if (texelRow != madeRow) {
            madeRow = texelRow;
            first = 0, last = width;
            if (spans)
                pixelsOver(columns, width, spans[2 * texelRow], spans[2 * texelRow + 1], first,
                           last);
            const uint32_t* texels =
                texture->data + static_cast<ptrdiff_t>(texelRow) * texture->stride;
            if (ownWidth) {
                made = texels + columns[0];
            } else if (first < last) {
                pickTexels(source + first, texels, columns + first, last - first);
            }
        }
        if (first < last) {
            blendRow(row(y) + x0 + first, made + first, last - first, blend, tint);
        }
    }
}

void PixelCanvas::drawSmoothRectangle(const Rectangle& shape, const TexturePixels& texture,
                                      float du, float dv, CanvasBlend blend, const Bounds& area) {
    const Tint tint(shape.color);
    // The rectangle's pixels on the canvas, which a copy keeps, and texel coordinates at its
    // first.
    const Bounds whole{std::max(0, firstPixelFrom(shape.x0)), std::max(0, firstPixelFrom(shape.y0)),
                       std::min(target_->w, firstPixelFrom(shape.x1)),
                       std::min(target_->h, firstPixelFrom(shape.y1))};
    auto texelAtPixel = [&](float t0, int size, float step, int pixel, float edge) {
        return t0 * static_cast<float>(size) + step * (static_cast<float>(pixel) + 0.5f - edge);
    };
    const SmoothSampling sampling{texture.id,
                                  texelAtPixel(shape.u0, texture.width, du, whole.x0, shape.x0),
                                  texelAtPixel(shape.v0, texture.height, dv, whole.y0, shape.y0),
                                  du,
                                  dv,
                                  whole.x1 - whole.x0,
                                  whole.y1 - whole.y0};
    bool fresh = false;
    SmoothCopies::Copy* copy =
        texture.id != 0 && sampling.width * sampling.height <= SmoothCopies::kMostPixels
            ? copies_.find(sampling, fresh)
            : nullptr;
    const int width = area.x1 - area.x0;
    if (!copy) {
        sampleSmoothly(texture, blend == CanvasBlend::Copy ? nullptr : texture.rowSpans,
                       texelAtPixel(shape.u0, texture.width, du, area.x0, shape.x0),
                       texelAtPixel(shape.v0, texture.height, dv, area.y0, shape.y0), du, dv, width,
                       area.y1 - area.y0, [&](int j, const uint32_t* source, int first, int last) {
                           if (first >= last) return;
                           blendRow(row(area.y0 + j) + area.x0 + first, source + first,
                                    last - first, blend, tint);
                       });
        return;
    }
    const size_t stride = static_cast<size_t>(sampling.width);
    if (fresh) {
        // Outside each row's span the copy keeps the zeros it was made with.
        sampleSmoothly(texture, texture.rowSpans, sampling.u, sampling.v, du, dv, sampling.width,
                       sampling.height, [&](int j, const uint32_t* source, int first, int last) {
                           std::copy(source + first, source + last,
                                     copy->pixels.data() + j * stride + first);
                           copy->spans[2 * j] = first, copy->spans[2 * j + 1] = last;
                       });
    }
    for (int y = area.y0; y < area.y1; ++y) {
        const int j = y - whole.y0;
        int first = area.x0 - whole.x0, last = area.x1 - whole.x0;
        if (blend != CanvasBlend::Copy) {
            first = std::max(first, copy->spans[2 * j]),
            last = std::min(last, copy->spans[2 * j + 1]);
        }
        if (first >= last) continue;
        blendRow(row(y) + whole.x0 + first, copy->pixels.data() + j * stride + first, last - first,
                 blend, tint);
    }
}

template <class Emit>
void PixelCanvas::sampleSmoothly(const TexturePixels& texture, const int* spans, float u, float v,
                                 float du, float dv, int width, int rows, Emit emit) {
    // Between texel centres: the texel left of (above) a pixel's centre and the weight of the
    // next one, 0..256; at the picture's edges, the edge texel alone.
    auto between = [](float t, int size, int& texel, int& weight) {
        t -= 0.5f;
        if (!(t > 0.0f)) t = 0.0f;  // NaN too
        if (t >= static_cast<float>(size - 1)) t = static_cast<float>(size - 1);
        texel = static_cast<int>(t);
        weight = static_cast<int>((t - static_cast<float>(texel)) * 256.0f + 0.5f);
    };
    int* columns = columns_.data();
    int* weights = weights_.data();
    for (int i = 0; i < width; ++i) between(u + du * i, texture.width, columns[i], weights[i]);
    // Only the texel columns the row reaches are blended down from the two texel rows.
    const int firstColumn = std::min(columns[0], columns[width - 1]);
    const int lastColumn =
        std::min(std::max(columns[0], columns[width - 1]) + 1, texture.width - 1);
    const size_t span = static_cast<size_t>(lastColumn - firstColumn + 2);
    if (blended_.size() < span) blended_.resize(span);
    uint32_t* blended = blended_.data() - firstColumn;
    blended[lastColumn + 1] = 0;  // read only with a weight of 0
    uint32_t* source = source_.data();
    int madeRow = -1, madeWeight = -1, first = 0, last = 0;
    for (int j = 0; j < rows; ++j) {
        int texelRow, weight;
        between(v + dv * j, texture.height, texelRow, weight);
        if (texelRow != madeRow || weight != madeWeight) {
            madeRow = texelRow, madeWeight = weight;
            const uint32_t* upper =
                texture.data + static_cast<ptrdiff_t>(texelRow) * texture.stride;
            const uint32_t* lower = texelRow + 1 < texture.height ? upper + texture.stride : upper;
            first = 0, last = width;
            if (spans) {
                // A pixel reads its column and the next: those of texels not 0 in either row.
                const int* upperSpan = spans + 2 * texelRow;
                const int* lowerSpan = lower == upper || weight == 0 ? upperSpan : upperSpan + 2;
                int from = std::min(upperSpan[0], lowerSpan[0]);
                int to = std::max(upperSpan[1], lowerSpan[1]);
                if (upperSpan[0] >= upperSpan[1]) from = lowerSpan[0], to = lowerSpan[1];
                if (lowerSpan[0] >= lowerSpan[1]) from = upperSpan[0], to = upperSpan[1];
                if (from < to) {
                    pixelsOver(columns, width, from - 1, to, first, last);
                } else {
                    first = last = 0;
                }
            }
            if (first < last) {
                const int from = std::max(firstColumn, std::min(columns[first], columns[last - 1]));
                const int to =
                    std::min(lastColumn, std::max(columns[first], columns[last - 1]) + 1);
                for (int c = from; c <= to; ++c) blended[c] = mix(upper[c], lower[c], weight);
                for (int i = first; i < last; ++i) {
                    source[i] = mix(blended[columns[i]], blended[columns[i] + 1], weights[i]);
                }
            }
        }
        emit(j, source, first, last);
    }
}

void PixelCanvas::drawConvex(const SDL_Vertex* const* corners, int count,
                             const TexturePixels* texture, CanvasBlend blend, const Bounds& clip) {
    const SDL_FPoint a = corners[0]->position, b = corners[1]->position, c = corners[2]->position;
    const float area = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
    if (!(std::fabs(area) > 1e-6f)) return;
    float top = INFINITY, bottom = -INFINITY, leftmost = INFINITY, rightmost = -INFINITY;
    for (int i = 0; i < count; ++i) {
        const SDL_FPoint p = corners[i]->position;
        top = std::min(top, p.y), bottom = std::max(bottom, p.y);
        leftmost = std::min(leftmost, p.x), rightmost = std::max(rightmost, p.x);
    }
    const int y0 = std::max(clip.y0, firstPixelFrom(top));
    const int y1 = std::min(clip.y1, firstPixelFrom(bottom));
    if (y0 >= y1 || firstPixelFrom(rightmost) <= clip.x0 || firstPixelFrom(leftmost) >= clip.x1) {
        return;  // all of it outside the clip
    }
    auto plane = [&](float at, float atB, float atC) {
        return Plane{at, ((atB - at) * (c.y - a.y) - (atC - at) * (b.y - a.y)) / area,
                     ((atC - at) * (b.x - a.x) - (atB - at) * (c.x - a.x)) / area};
    };
    const float width = texture ? static_cast<float>(texture->width) : 0.0f;
    const float height = texture ? static_cast<float>(texture->height) : 0.0f;
    const Plane u = plane(corners[0]->tex_coord.x * width, corners[1]->tex_coord.x * width,
                          corners[2]->tex_coord.x * width);
    const Plane v = plane(corners[0]->tex_coord.y * height, corners[1]->tex_coord.y * height,
                          corners[2]->tex_coord.y * height);
    bool oneColor = true;
    for (int i = 1; i < count; ++i)
        oneColor = oneColor && sameColor(corners[0]->color, corners[i]->color);
    auto channel = [&](uint8_t SDL_Color::*part) {
        return plane(corners[0]->color.*part, corners[1]->color.*part, corners[2]->color.*part);
    };
    const Plane red = channel(&SDL_Color::r), green = channel(&SDL_Color::g),
                blue = channel(&SDL_Color::b), alpha = channel(&SDL_Color::a);
    const Tint tint(corners[0]->color);
    const uint32_t* texels = texture ? texture->data : nullptr;
    const int stride = texture ? texture->stride : 0;
    const float lastColumn = width - 1.0f, lastRow = height - 1.0f;

    // Each edge from its upper end to its lower one, so both shapes along it cut it alike.
    SDL_FPoint edges[4][2];
    for (int i = 0; i < count; ++i) {
        edges[i][0] = corners[i]->position, edges[i][1] = corners[(i + 1) % count]->position;
        if (edges[i][0].y > edges[i][1].y) std::swap(edges[i][0], edges[i][1]);
    }
    uint32_t* source = source_.data();
    for (int y = y0; y < y1; ++y) {
        const float centreY = static_cast<float>(y) + 0.5f;
        float left = INFINITY, right = -INFINITY;
        for (int e = 0; e < count; ++e) {
            const SDL_FPoint(&edge)[2] = edges[e];
            if (centreY < edge[0].y || centreY >= edge[1].y) continue;
            const float x = edge[0].x + (centreY - edge[0].y) * (edge[1].x - edge[0].x) /
                                            (edge[1].y - edge[0].y);
            left = std::min(left, x), right = std::max(right, x);
        }
        const int x0 = std::max(clip.x0, firstPixelFrom(left));
        const int x1 = std::min(clip.x1, firstPixelFrom(right));
        if (x0 >= x1) continue;
        const int count = x1 - x0;
        const float firstX = static_cast<float>(x0) + 0.5f;
        if (texture) {
            gatherRow(source, count, texels, stride, u(firstX, centreY, a), v(firstX, centreY, a),
                      u.dx, v.dx, lastColumn, lastRow);
        } else {
            std::fill_n(source, count, 0xFFFFFFFFu);
        }
        if (!oneColor) {
            // Corners in different colours: each pixel is tinted in its own.
            for (int i = 0; i < count; ++i) {
                const float x = firstX + static_cast<float>(i);
                const Tint here(
                    SDL_Color{channelAt(red, x, centreY, a), channelAt(green, x, centreY, a),
                              channelAt(blue, x, centreY, a), channelAt(alpha, x, centreY, a)});
                source[i] = here.apply(source[i]);
            }
        }
        blendRow(row(y) + x0, source, count, blend, oneColor ? tint : kUntinted);
    }
}

}  // namespace engine
