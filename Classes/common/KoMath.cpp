/*
 * Draws random numbers from the C library's random() and does small plane geometry on points. The
 * seeded flag is the only variable kept here: both seeding functions leave it set, and forgetting
 * the seed clears it. The random helpers do not seed by themselves, so draws made before any
 * seeding follow the library's fixed initial sequence. The geometry functions work from their
 * arguments alone.
 */
#include "common/KoMath.h"

#include <cmath>
#include <cstdlib>
#include <ctime>

namespace {
bool randomSeeded = false;
}

bool KoMath::setRandomSeed() {
    if (randomSeeded) return true;
    // The seconds, with the clock's nanoseconds mixed in so that two launches within one second
    // still deal different boards.
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    setRandomSeed(static_cast<unsigned>(now.tv_sec) ^ (static_cast<unsigned>(now.tv_nsec) << 1));
    return true;
}

void KoMath::setRandomSeed(unsigned seed) {
    srandom(seed);
    randomSeeded = true;
}

void KoMath::forgetRandomSeed() {
    srandom(1);  // the state random() has before any srandom()
    randomSeeded = false;
}

int KoMath::RandomIntStartAtendAt(int a, int b) {
    // The unit stays below 1 (at most 0.9999), so the cast below cannot yield b + 1. For 0 to 1, a
    // remainder of 4999 gives 0 and 5000 gives 1.
    float unit = static_cast<float>(random() % 10000) / 10000.0f;
    return a + static_cast<int>(static_cast<float>(b - a + 1) * unit);
}

float KoMath::RandomFloatStartAtendAt(float a, float b) {
    return a + (static_cast<float>(random() % 10001) / 10000.0f) * (b - a);
}

float KoMath::RandomFloatStartAtwithLength(float start, float length) {
    return start + length * (static_cast<float>(random() % 10001) / 10000.0f);
}

bool KoMath::RandomBoolean() {
    return RandomIntStartAtendAt(0, 1) == 0;
}

float KoMath::convertToDegreeFromRaidan(float radians) {
    return radians * 180.0f / kPi;
}

float KoMath::convertToRaidanFromDegree(float degrees) {
    return degrees * kPi / 180.0f;
}

float KoMath::degreesFromPointtoPoint(engine::Point p, engine::Point q) {
    // With x passed first, the angle runs clockwise from +y. A q straight to the left of p gives
    // minus a quarter turn, which the next line lifts to 270 degrees.
    float radians = std::atan2(q.x - p.x, q.y - p.y);
    if (radians < 0.0f) radians += 6.2831855f;
    return convertToDegreeFromRaidan(radians);
}

engine::Point KoMath::pointFromPointatDistanceatDegree(engine::Point p, float distance,
                                                       float degrees) {
    float a = convertToRaidanFromDegree(degrees);
    return {p.x + distance * std::sin(a), p.y + distance * std::cos(a)};
}

float KoMath::distanceFromPointtoPoint(engine::Point p, engine::Point q) {
    return p.distance(q);
}

float KoMath::distanceFromPointtoLine(engine::Point p, engine::Point a, engine::Point b) {
    // A vertical line has no slope, and m below would divide by zero.
    if (a.x == b.x) return std::fabs(b.x - p.x);
    float m = (b.y - a.y) / (b.x - a.x);
    return std::fabs(m * p.x - p.y + a.y - m * a.x) / std::sqrt(m * m + 1.0f);
}

engine::Point KoMath::intersectionOfLinesFromPoints(engine::Point p1, engine::Point p2,
                                                    engine::Point p3, engine::Point p4) {
    float a1 = p2.y - p1.y, b1 = p1.x - p2.x;
    float a2 = p4.y - p3.y, b2 = p3.x - p4.x;
    float det = a1 * b2 - a2 * b1;
    if (det == 0.0f) return {-999.0f, -999.0f};
    float c1 = a1 * p1.x + b1 * p1.y;
    float c2 = a2 * p3.x + b2 * p3.y;
    return {(b2 * c1 - b1 * c2) / det, (a1 * c2 - a2 * c1) / det};
}

bool KoMath::intersectLineSegment(engine::Point a, engine::Point b, engine::Point c, float r) {
    if (b.distance(c) <= r) return true;
    // A segment of no length would make the division by d.dot(d) below 0 / 0.
    if (a == b) return a.distance(c) <= r;
    engine::Point d = b - a;
    // The foot of the perpendicular from c, as a fraction of the way from a to b: a (0, 0), b (10,
    // 0) and c (4, 3) give t = 0.4 and a distance m of 3.
    float t = (c - a).dot(d) / d.dot(d);
    float m = (a + d * t).distance(c);
    auto within = [](float v) { return v >= 0.0f && v <= 1.0f; };
    if (m == r) return within(t);
    if (m > r) return false;
    float h = std::sqrt(std::fabs(r * r - m * m)) / std::sqrt(d.dot(d));
    return within(t - h) && within(t + h);
}

float KoMath::scaleToWidth(float wanted, float width) {
    const float scale = wanted / width;
    return width != 0.0f && std::isfinite(scale) ? scale : 1.0f;
}

float KoMath::clampToUnit(float value) {
    if (std::isnan(value)) return 0.0f;
    return std::fmin(std::fmax(value, 0.0f), 1.0f);
}
