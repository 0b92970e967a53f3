// ChangedAreas: boxes of changed shapes become a few areas of whole pixels to redraw.
#include "engine/render/ChangedAreas.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;

namespace {

// Each box is {x0, y0, x1, y1}. The areas are read only after `finish`, which follows the last
// `add` and takes the canvas size they are cut to.
std::vector<PixelRect> areasOf(const std::vector<std::vector<float>>& boxes, int size = 1000) {
    ChangedAreas areas;
    for (const auto& b : boxes) areas.add(b[0], b[1], b[2], b[3]);
    areas.finish(size, size);
    return {areas.begin(), areas.end()};
}

// The far edges are exclusive: an area with x 0 and w 12 holds 11.9 but not 12.
bool covers(const std::vector<PixelRect>& areas, float x, float y) {
    for (const PixelRect& a : areas) {
        if (x >= a.x && y >= a.y && x < a.x + a.w && y < a.y + a.h) return true;
    }
    return false;
}

}  // namespace

TEST(ChangedAreas, KeepsDistantChangesApartAndJoinsNearOnes) {
    struct Case {
        const char* what;
        std::vector<std::vector<float>> boxes;
        std::vector<PixelRect> areas;
    };
    // Low edges round down and move out by 1, high edges round up and move out by 2: 10.5..30
    // becomes 9..32, so w is 23.
    const Case cases[] = {
        {"one box, a pixel to spare around it", {{10.5f, 20.2f, 30.0f, 40.7f}}, {{9, 19, 23, 24}}},
        {"two far apart",
         {{0, 0, 10, 10}, {500, 500, 510, 510}},
         {{0, 0, 12, 12}, {499, 499, 13, 13}}},
        {"overlapping", {{0, 0, 100, 100}, {50, 50, 150, 150}}, {{0, 0, 152, 152}}},
        {"a few pixels apart", {{0, 0, 100, 100}, {104, 0, 200, 100}}, {{0, 0, 202, 102}}},
        {"off the canvas", {{-50, -50, -20, -20}, {2000, 10, 2100, 20}}, {}},
        {"cut at its edges", {{-5, 990, 20, 1010}}, {{0, 989, 22, 11}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(areasOf(c.boxes), c.areas);
    }
}

TEST(ChangedAreas, KeepsToAHandfulAndStillCoversEveryChange) {
    std::vector<std::vector<float>> boxes;
    for (int i = 0; i < 30; ++i) {
        // Both stay below 900, so no box reaches the edge of the 1000-pixel canvas. For i = 3, x
        // is 1011 % 900 = 111 and y is 633.
        const float x = static_cast<float>((i * 337) % 900),
                    y = static_cast<float>((i * 211) % 900);
        boxes.push_back({x, y, x + 20, y + 20});
    }
    const std::vector<PixelRect> areas = areasOf(boxes);
    EXPECT_LE(areas.size(), static_cast<size_t>(ChangedAreas::kMost));
    // A single area around everything would cover each box too, so it is ruled out here.
    EXPECT_GT(areas.size(), 1u);
    for (const auto& b : boxes) {
        EXPECT_TRUE(covers(areas, b[0], b[1]) && covers(areas, b[2], b[3]));
    }
}
