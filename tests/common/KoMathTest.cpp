/*
 * Checks the number, geometry and text helpers with hand-worked values. The random tests seed the
 * generator first, so the same draws come on every run with the same C library. The geometry tests
 * use simple points, go there and back where a helper has an inverse, and include parallel lines
 * and a segment of no length. The remaining tests cover input that could give an infinite or
 * undefined number, and text too long for the shared format buffer.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <limits>
#include <set>
#include <string>

#include "common/KoMath.h"
#include "common/KoString.h"

TEST(KoMath, RandomIntCoversBothEndsAndNothingElse) {
    srandom(7);
    std::set<int> seen;
    for (int i = 0; i < 5000; ++i) seen.insert(KoMath::RandomIntStartAtendAt(0, 7));
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7}));

    // Counts how often 1 or 2 comes up out of 100. An even spread gives 2 in 100, or about 2000 of
    // the 100000 draws, so a generator that favours or neglects the low end shows here.
    int lowTwo = 0;
    const int draws = 100000;
    for (int i = 0; i < draws; ++i) {
        int v = KoMath::RandomIntStartAtendAt(1, 100);
        ASSERT_GE(v, 1);
        ASSERT_LE(v, 100);
        if (v <= 2) ++lowTwo;
    }
    EXPECT_NEAR(lowTwo / double(draws), 0.02, 0.003);
}

TEST(KoMath, RandomFloatReachesBothEnds) {
    srandom(11);
    bool low = false, high = false;
    // Stops as soon as both ends have been hit exactly, and gives up after 200000 draws.
    for (int i = 0; i < 200000 && !(low && high); ++i) {
        float v = KoMath::RandomFloatStartAtendAt(3.0f, 5.0f);
        ASSERT_GE(v, 3.0f);
        ASSERT_LE(v, 5.0f);
        low |= v == 3.0f;
        high |= v == 5.0f;
    }
    EXPECT_TRUE(low);
    EXPECT_TRUE(high);
    // The second argument here is a length and not an end: 10 with length 2 covers 10 to 12.
    float w = KoMath::RandomFloatStartAtwithLength(10.0f, 2.0f);
    EXPECT_GE(w, 10.0f);
    EXPECT_LE(w, 12.0f);
}

// Bearings start at 0 for straight up and grow clockwise, so the right is 90 and the left 270.
// Each one is also used to place a point 10 away, whose bearing and distance must come back the
// same.
TEST(KoMath, CompassBearings) {
    struct Case {
        float x, y, degrees;
    };
    const Case cases[] = {{0, 10, 0}, {10, 0, 90}, {0, -10, 180}, {-10, 0, 270}, {10, 10, 45}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_NEAR(KoMath::degreesFromPointtoPoint({0, 0}, {c.x, c.y}), c.degrees, 1e-3);
        engine::Point p = KoMath::pointFromPointatDistanceatDegree({1, 1}, 10, c.degrees);
        EXPECT_NEAR(KoMath::degreesFromPointtoPoint({1, 1}, p), c.degrees, 1e-3);
        EXPECT_NEAR(KoMath::distanceFromPointtoPoint({1, 1}, p), 10.0f, 1e-4);
    }
}

TEST(KoMath, LinesAndSegments) {
    // The line goes on past the points that define it: y 0 lies outside 1 to 9, yet the distance
    // is still the level 4 from x 5 to x 1.
    EXPECT_FLOAT_EQ(KoMath::distanceFromPointtoLine({5, 0}, {1, 1}, {1, 9}), 4.0f);
    EXPECT_NEAR(KoMath::distanceFromPointtoLine({0, 2}, {0, 0}, {2, 2}), std::sqrt(2.0f), 1e-5);
    engine::Point x = KoMath::intersectionOfLinesFromPoints({0, 0}, {2, 2}, {0, 2}, {2, 0});
    EXPECT_FLOAT_EQ(x.x, 1.0f);
    EXPECT_FLOAT_EQ(x.y, 1.0f);
    // Parallel lines have no crossing, and the point (-999, -999) says so.
    EXPECT_EQ(KoMath::intersectionOfLinesFromPoints({0, 0}, {1, 0}, {0, 1}, {1, 1}),
              engine::Point(-999, -999));

    struct Case {
        engine::Point a, b, c;
        float r;
        bool touches;
    };
    const Case cases[] = {
        {{0, 0}, {10, 0}, {10, 1}, 1.0f, true},    // end point within r
        {{3, 3}, {3, 3}, {3, 5}, 2.0f, true},      // degenerate segment
        {{0, 0}, {10, 0}, {5, 3}, 1.0f, false},    // line too far
        {{0, 0}, {10, 0}, {5, 0.5f}, 1.0f, true},  // crossing inside the segment
        {{0, 0}, {10, 0}, {-5, 0}, 1.0f, false},   // on the line, beyond the start
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.c.x << "," << c.c.y);
        // A distance equal to r counts as touching, as in the second case, where both are 2.
        EXPECT_EQ(KoMath::intersectLineSegment(c.a, c.b, c.c, c.r), c.touches);
    }
}

// The scale is the first width divided by the second, 40 / 80 = 0.5. When that gives no finite
// number the answer is 1, which leaves the size alone. Clamping turns a value that is not a number
// into 0.
TEST(KoMath, ScalesAndFractionsStayFinite) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FLOAT_EQ(KoMath::scaleToWidth(40, 80), 0.5f);
    EXPECT_FLOAT_EQ(KoMath::scaleToWidth(500, 250), 2.0f);
    for (float width : {0.0f, -0.0f, nan, 1e-45f}) {  // the last overflows the quotient
        SCOPED_TRACE(width);
        EXPECT_EQ(KoMath::scaleToWidth(500, width), 1.0f);
    }

    struct Case {
        float in, out;
    };
    const Case cases[] = {{0.25f, 0.25f}, {1.5f, 1.0f}, {-1.0f, 0.0f},
                          {inf, 1.0f},    {-inf, 0.0f}, {nan, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(KoMath::clampToUnit(c.in), c.out);
    }
}

// Negative numbers get no commas, and a number gets two at most, so the digits above the millions
// stay together as in 1234,567,890.
TEST(KoString, GroupsThousands) {
    struct Case {
        long n;
        const char* text;
    };
    const Case cases[] = {
        {0, "0"},
        {999, "999"},
        {-1500, "-1500"},
        {1000, "1,000"},
        {999999, "999,999"},
        {1000000, "1,000,000"},
        {1234567, "1,234,567"},
        {1234567890L, "1234,567,890"},
    };
    for (const Case& c : cases) EXPECT_STREQ(KoString::localizedNumber(c.n), c.text);
}

TEST(KoString, FormatsIntoOneBufferCutSafely) {
    const char* first = KoString::stringWithFormat("gp_gem%02d.png", 3);
    // Copied at once, because the next call writes over the text that the pointer shows.
    std::string kept = first;
    const char* second = KoString::stringWithFormat("%s-%d", "key", 12);
    EXPECT_EQ(kept, "gp_gem03.png");
    EXPECT_EQ(first, second);  // the same buffer: the first result is gone
    EXPECT_STREQ(first, "key-12");

    std::string huge(1000, 'y');
    // Longer text is cut to the buffer size less one, the last place being kept for the
    // terminator.
    EXPECT_EQ(std::strlen(KoString::stringWithFormat("%s", huge.c_str())),
              size_t(KoString::kFormatBufferSize - 1));
}
