// PixelCanvas: the software canvas. Draws recorded triangles into 32-bit pixels of our own
// (0xAARRGGBB words): a pair of triangles that makes an upright rectangle on the canvas (a
// sprite, a glyph, an unturned particle, however scaled or mirrored) row by row through a table
// of texel columns, any other triangle by scanlines. Each row of premultiplied texels is tinted,
// then blended by one tight loop per blend mode with the integer arithmetic of SDL's own
// blitters; texels are sampled nearest, at pixel centres.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/render/SmoothCopies.h"

struct SDL_Color;
struct SDL_Rect;
struct SDL_Surface;
struct SDL_Vertex;

namespace engine {

/// Pixels to draw from: 0xAARRGGBB words premultiplied by their alpha, rows from the top,
/// `stride` words apart.
struct TexturePixels {
    const uint32_t* data = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;
    uint64_t id = 0;  // the picture's own number, for copies made of it (0: none are)
    /// Each row's first and last-plus-one texel that is not 0 (null: all of each row may be):
    /// what a blend that leaves a pixel as it is under 0 need draw.
    const int* rowSpans = nullptr;
};

enum class CanvasBlend : uint8_t {
    Copy,      // the source replaces what is there (opaque pictures at full opacity)
    Normal,    // source over, by the source's alpha
    Additive,  // source times its alpha added to what is there
};

class PixelCanvas {
public:
    /// Draws into `target` (not owned): 32 bits a pixel, red, green and blue in the low 24.
    explicit PixelCanvas(SDL_Surface* target);

    /// Draws into `target` from now on, of the same width.
    void setTarget(SDL_Surface* target) { target_ = target; }
    /// Samples pictures drawn larger or smaller than their size between their four nearest
    /// texels (upright ones; turned ones stay nearest) instead of the nearest. Off by default.
    void setSmoothScaling(bool smooth) { smooth_ = smooth; }
    /// Fills `area` (clipped to the canvas) with `color`, replacing what is there.
    void fill(const SDL_Rect& area, Color4B color);
    /// Draws the triangles `indices` make of `vertices` (positions in canvas pixels, top-left
    /// origin; texture coordinates 0..1) inside `clip`: textured from `texture`, or, when it is
    /// null, plain in the vertices' colours.
    void drawTriangles(const TexturePixels* texture, CanvasBlend blend, const SDL_Rect& clip,
                       const SDL_Vertex* vertices, const int* indices, int indexCount);
    /// Ends a drawn frame: smooth copies left unused for a while are dropped.
    void endFrame() { copies_.endFrame(); }
    /// Pixels held in smooth copies.
    int copiedPixels() const { return copies_.pixelCount(); }

private:
    struct Rectangle;
    struct Bounds {
        int x0, y0, x1, y1;  // canvas pixels, the end ones excluded
    };

    void drawRectangle(const Rectangle& shape, const TexturePixels* texture, CanvasBlend blend,
                       const Bounds& clip);
    /// Draws `shape` inside `area` sampled smoothly, from a copy when one is kept.
    void drawSmoothRectangle(const Rectangle& shape, const TexturePixels& texture, float du,
                             float dv, CanvasBlend blend, const Bounds& area);
    /// Samples `rows` rows of `width` pixels between texels, from texel coordinates (u, v) at
    /// the first pixel's centre, (du, dv) a pixel; gives each to `emit(row, pixels, first,
    /// last)` with the part of it made: all of it, or with the texture's row `spans` only the
    /// part that may not be 0.
    template <class Emit>
    void sampleSmoothly(const TexturePixels& texture, const int* spans, float u, float v, float du,
                        float dv, int width, int rows, Emit emit);
    /// True when triangles `a` and `b` make a parallelogram (a turned rectangle) in one colour
    /// with its texture laid on evenly; `corners` are then its corners in turn.
    static bool parallelogram(const SDL_Vertex* const (&a)[3], const SDL_Vertex* const (&b)[3],
                              const SDL_Vertex* (&corners)[4]);
    /// Draws the convex shape of `count` (3 or 4) `corners` in turn; the first three lay the
    /// texture and colours on.
    void drawConvex(const SDL_Vertex* const* corners, int count, const TexturePixels* texture,
                    CanvasBlend blend, const Bounds& clip);
    uint32_t* row(int y) const;

    SDL_Surface* target_;
    std::vector<uint32_t> source_;   // one row of premultiplied source pixels
    std::vector<int> columns_;       // the texel column under each pixel of a rectangle's row
    std::vector<int> weights_;       // smooth: the weight of the next column, 0..256
    std::vector<uint32_t> blended_;  // smooth: a row between two texel rows
    SmoothCopies copies_;
    bool smooth_ = false;
};

}  // namespace engine
