// KoMath: the game's random numbers (inclusive ranges over the C library's random(), so a
// test or --seed can call srandom), compass bearings and a few geometric tests.
// Angles are in degrees unless a name says radians; 0 degrees points up (+y), 90 right (+x).
#pragma once

#include "engine/core/Geometry.h"

class KoMath {
public:
    /// Seeds random() with the current time on the first call; later calls do nothing.
    static bool setRandomSeed();
    /// Seeds random() with `seed` (a repeatable run); later setRandomSeed() calls do nothing.
    static void setRandomSeed(unsigned seed);
    /// Back to a fresh start: random() at the C library's initial seed, not seeded yet.
    static void forgetRandomSeed();

    /// An integer from a to b, both ends included.
    static int RandomIntStartAtendAt(int a, int b);
    /// A float from a to b, both ends included, in steps of 1/10000 of the range.
    static float RandomFloatStartAtendAt(float a, float b);
    /// A float from start to start + length, both ends included.
    static float RandomFloatStartAtwithLength(float start, float length);
    /// True about half of the time.
    static bool RandomBoolean();

    static float convertToDegreeFromRaidan(float radians);
    static float convertToRaidanFromDegree(float degrees);

    /// The compass bearing from p to q, 0 to below 360.
    static float degreesFromPointtoPoint(engine::Point p, engine::Point q);
    /// The point at `distance` from p along the bearing `degrees`.
    static engine::Point pointFromPointatDistanceatDegree(engine::Point p, float distance,
                                                          float degrees);
    static float distanceFromPointtoPoint(engine::Point p, engine::Point q);
    /// Distance from p to the infinite line through a and b.
    static float distanceFromPointtoLine(engine::Point p, engine::Point a, engine::Point b);
    /// Crossing of the infinite lines p1-p2 and p3-p4, or (-999, -999) when parallel.
    static engine::Point intersectionOfLinesFromPoints(engine::Point p1, engine::Point p2,
                                                       engine::Point p3, engine::Point p4);
    /// Whether the circle of radius r around c touches the segment a-b.
    static bool intersectLineSegment(engine::Point a, engine::Point b, engine::Point c, float r);

    /// The scale that shows something `width` wide at `wanted`; 1 when the width is 0 or not
    /// finite (a missing picture or font), so no infinite scale reaches a node.
    static float scaleToWidth(float wanted, float width);
    /// `value` clamped to 0..1; not-a-number counts as 0.
    static float clampToUnit(float value);

    static constexpr float kPi = 3.1415927f;
};
