/*
 * Feeds hand-written times to a frame clock and checks each dt, then checks a seeded random source
 * for repetition and range. No real time passes.
 */
#include <gtest/gtest.h>

#include "engine/core/FrameClock.h"
#include "engine/core/Random.h"

namespace {

TEST(FrameClock, MeasuresDtButStartsStallsAndCapsAtFrameIntervals) {
    struct Step {
        double now;
        bool restartFirst;
        float dt;
    };
    const float frame = 1.0f / 60;
    // The rows share one clock, so each dt depends on the row before. A gap of 70 ms is cut to
    // four intervals, about 66.7 ms, while the next gap of 410 ms counts as a stall and gives a
    // single interval.
    const Step steps[] = {
        {100.0, false, frame},                              // first tick: one interval
        {100.02, false, 0.02f},                             // measured
        {100.09, false, 4 * frame},                         // 70 ms: capped at four intervals
        {100.5, false, frame},                              // a stall
        {100.51, false, 0.01f},     {200.0, true, frame},   // back from the background
        {200.005, false, 0.005f},   {199.0, false, frame},  // the clock went backwards
    };
    engine::FrameClock clock;
    for (const auto& s : steps) {
        SCOPED_TRACE(s.now);
        if (s.restartFirst) clock.restart();
        EXPECT_NEAR(clock.tick(s.now), s.dt, 1e-6);
    }
}

TEST(Random, SeededSequencesRepeatAndStayInRange) {
    engine::seedRandom(42);
    float first[50];
    for (float& f : first) f = engine::randomUnit();
    engine::seedRandom(42);
    bool below = false, above = false;
    for (float f : first) {
        // Exact equality is right here: the same seed must give the same bits, not merely close
        // values.
        EXPECT_EQ(engine::randomUnit(), f);
        EXPECT_GE(f, 0.0f);
        EXPECT_LT(f, 1.0f);
    }
    for (int i = 0; i < 1000; ++i) {
        const float s = engine::randomSigned();
        ASSERT_GE(s, -1.0f);
        ASSERT_LE(s, 1.0f);
        // Across 1000 draws both outer quarters must be hit, so a source stuck on one side fails
        // although it stays in range.
        below |= s < -0.5f;
        above |= s > 0.5f;
    }
    EXPECT_TRUE(below && above);
    engine::seedRandom(43);
    EXPECT_NE(engine::randomUnit(), first[0]);
}

}  // namespace
