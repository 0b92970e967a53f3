// Smooth copies: made the second frame a sampling is seen, kept while used, dropped a while
// after, and held within their budget.
#include "engine/render/SmoothCopies.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(SmoothCopies, AreMadeWhenSeenAgainAndDroppedWhenUnused) {
    SmoothCopies copies;
    const SmoothSampling gem{7, 10.5f, 3.25f, 0.5f, 0.5f, 80, 60};
    bool fresh = true;
    EXPECT_EQ(copies.find(gem, fresh), nullptr);  // first seen
    EXPECT_FALSE(fresh);
    EXPECT_EQ(copies.find(gem, fresh), nullptr);  // again in the same frame
    copies.endFrame();
    SmoothCopies::Copy* copy = copies.find(gem, fresh);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(fresh);
    EXPECT_EQ(copy->pixels.size(), 80u * 60u);
    EXPECT_EQ(copy->spans.size(), 2u * 60u);
    EXPECT_EQ(copies.pixelCount(), 80 * 60);
    // Another place between pixels is another copy.
    SmoothSampling moved = gem;
    moved.u += 0.25f;
    EXPECT_EQ(copies.find(moved, fresh), nullptr);
    for (int frame = 0; frame < 59; ++frame) {
        copies.endFrame();
        copy = copies.find(gem, fresh);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->pixels.size(), 80u * 60u);
        EXPECT_FALSE(fresh);
    }
    for (int frame = 0; frame < 60; ++frame) copies.endFrame();
    EXPECT_EQ(copies.pixelCount(), 0);
    EXPECT_EQ(copies.find(gem, fresh), nullptr);  // seen anew
}

TEST(SmoothCopies, KeepWithinTheirBudget) {
    SmoothCopies copies;
    const int side = 800;  // two of these are more than the budget
    ASSERT_GT(2 * side * side, SmoothCopies::kMostPixels);
    const SmoothSampling first{1, 0.5f, 0.5f, 0.5f, 0.5f, side, side};
    SmoothSampling second = first;
    second.texture = 2;
    bool fresh = false;
    copies.find(first, fresh), copies.find(second, fresh);
    copies.endFrame();
    EXPECT_NE(copies.find(first, fresh), nullptr);
    EXPECT_EQ(copies.find(second, fresh), nullptr);
    EXPECT_EQ(copies.pixelCount(), side * side);
}
