// ChangedAreas: the parts of a canvas that a frame must redraw, as a few rectangles. The boxes
// of changed shapes come one by one: a box joins an area it overlaps or comes near, and the areas
// are kept to a handful (one too many, and the two whose union wastes least become one). Since
// each area replays the whole frame clipped to it, areas whose union costs little more than both
// are joined at the end.
#pragma once

namespace engine {

/// A rectangle of canvas pixels, top-left origin.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    constexpr bool operator==(const PixelRect&) const = default;
};

class ChangedAreas {
public:
    static constexpr int kMost = 8;

    /// No area.
    void clear() { count_ = 0; }
    /// Adds the box from (x0, y0) to (x1, y1), in canvas pixels (fractions allowed).
    void add(float x0, float y0, float x1, float y1);
    /// Turns the boxes into whole pixels around them, one to spare on each side for the
    /// rasteriser's edges, within a canvas of `width` x `height`; drops those outside it.
    void finish(int width, int height);
    /// The whole canvas as the one area.
    void setWhole(int width, int height);

    bool empty() const { return count_ == 0; }
    int size() const { return count_; }
    const PixelRect* begin() const { return areas_; }
    const PixelRect* end() const { return areas_ + count_; }

private:
    struct Box {
        float x0, y0, x1, y1;
        float area() const { return (x1 - x0) * (y1 - y0); }
    };
    /// The box covering both.
    static Box joined(const Box& a, const Box& b);
    /// Joins box `j` into box `i` and drops `j`.
    void join(int i, int j);
    /// Joins every pair whose union costs no more than both plus `extra`, until none does.
    void joinWhileCheap(float extra);

    Box boxes_[kMost + 1];
    PixelRect areas_[kMost];
    int count_ = 0;
};

}  // namespace engine
