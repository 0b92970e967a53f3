// SmoothCopies: pictures the software canvas samples smoothly, kept as sampled while they are
// drawn the same way frame after frame (a board's gems at rest, a magnified background), so
// that redrawing them is blending rows already made. A copy is made the second frame a picture
// is drawn at the same scale and place between pixels, and dropped once a while unused; the
// copies together keep within a budget of pixels.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

/// How a picture is sampled over a rectangle of canvas pixels: texel coordinates at the centre
/// of its first pixel and their change per pixel, and its size in pixels.
struct SmoothSampling {
    uint64_t texture;
    float u, v, du, dv;
    int width, height;
    bool operator==(const SmoothSampling&) const = default;
};

class SmoothCopies {
public:
    /// The pixels of all copies together stay within this (4 MB).
    static constexpr int kMostPixels = 1 << 20;

    struct Copy {
        SmoothSampling sampling;
        std::vector<uint32_t> pixels;  // width x height, premultiplied, rows from the top
        std::vector<int> spans;        // each row's first and last-plus-one pixel not 0
        uint32_t lastFrame = 0;
        bool made = false;
    };

    /// The copy of `sampling`; when `fresh` comes back true its pixels and spans are sized for
    /// the caller to fill now. Null when none is kept: the first frame it is seen, or when it
    /// would go over the budget. It stays where it is until the next find or endFrame.
    Copy* find(const SmoothSampling& sampling, bool& fresh);
    /// Ends a drawn frame: copies unused for a while are dropped.
    void endFrame();
    /// Pixels held by all copies.
    int pixelCount() const { return pixels_; }

private:
    std::vector<Copy> copies_;
    uint32_t frame_ = 1;
    int pixels_ = 0;
};

}  // namespace engine
