// ChangedAreas: joining boxes. Two boxes are near when the gap between them is at most kNear
// pixels; an area costs about kAreaCost pixels' worth of work on top of its pixels (the frame's
// shapes walked once more), so a union wasting less than that is worth it.
#include "engine/render/ChangedAreas.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float kNear = 8.0f;
constexpr float kAreaCost = 64.0f * 64.0f;

bool near(float a0, float a1, float b0, float b1) {
    return a0 <= b1 + kNear && b0 <= a1 + kNear;
}

}  // namespace

ChangedAreas::Box ChangedAreas::joined(const Box& a, const Box& b) {
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

void ChangedAreas::join(int i, int j) {
    boxes_[i] = joined(boxes_[i], boxes_[j]);
    boxes_[j] = boxes_[--count_];
}

void ChangedAreas::add(float x0, float y0, float x1, float y1) {
    if (!(x0 <= x1 && y0 <= y1)) return;  // NaN too
    Box box{x0, y0, x1, y1};
    // Into the first area it touches; that area may now touch others.
    for (int i = 0; i < count_;) {
        const Box& area = boxes_[i];
        if (near(box.x0, box.x1, area.x0, area.x1) && near(box.y0, box.y1, area.y0, area.y1)) {
            box = joined(box, area);
            boxes_[i] = boxes_[--count_];
            i = 0;
        } else {
            ++i;
        }
    }
    boxes_[count_++] = box;
    if (count_ <= kMost) return;
    // One too many: the pair whose union wastes least becomes one.
    int bestI = 0, bestJ = 1;
    float least = INFINITY;
    for (int i = 0; i < count_; ++i) {
        for (int j = i + 1; j < count_; ++j) {
            const float waste =
                joined(boxes_[i], boxes_[j]).area() - boxes_[i].area() - boxes_[j].area();
            if (waste < least) least = waste, bestI = i, bestJ = j;
        }
    }
    join(bestI, bestJ);
}

void ChangedAreas::joinWhileCheap(float extra) {
    for (bool joinedAny = true; joinedAny;) {
        joinedAny = false;
        for (int i = 0; i < count_ && !joinedAny; ++i) {
            for (int j = i + 1; j < count_ && !joinedAny; ++j) {
                if (joined(boxes_[i], boxes_[j]).area() <=
                    boxes_[i].area() + boxes_[j].area() + extra) {
                    join(i, j);
                    joinedAny = true;
                }
            }
        }
    }
}

void ChangedAreas::finish(int width, int height) {
    joinWhileCheap(kAreaCost);
    int kept = 0;
    for (int i = 0; i < count_; ++i) {
        const Box& box = boxes_[i];
        const int x0 = std::max(0, static_cast<int>(std::floor(std::max(box.x0, -1e6f))) - 1);
        const int y0 = std::max(0, static_cast<int>(std::floor(std::max(box.y0, -1e6f))) - 1);
        const int x1 = std::min(width, static_cast<int>(std::ceil(std::min(box.x1, 1e6f))) + 2);
        const int y1 = std::min(height, static_cast<int>(std::ceil(std::min(box.y1, 1e6f))) + 2);
        if (x0 < x1 && y0 < y1) areas_[kept++] = {x0, y0, x1 - x0, y1 - y0};
    }
    count_ = kept;
}

void ChangedAreas::setWhole(int width, int height) {
    areas_[0] = {0, 0, width, height};
    count_ = 1;
}

}  // namespace engine
