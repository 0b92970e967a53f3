// The three effect nodes on a headless screen, with random() seeded: the gem dust's curve and
// linger, the firework's launch rhythm, rockets and bursts, and the star bands' travel, and the
// moment each takes itself away.
#include <cstdlib>
#include <set>
#include <vector>

#include "common/KoMath.h"
#include "engine/particles/ParticleSystem.h"
#include "game/HudFixture.h"
#include "presentation/KoParticleFirework.h"
#include "presentation/KoParticleGemDust.h"
#include "presentation/KoParticleRectStarTransition.h"

namespace {

using engine::ParticleSystem;
using engine::Point;

// Collects the direct children that are particle systems, in child order. The pointers do not
// retain anything, so a caller that reads a system after it may have removed itself must hold it
// in a RefPtr.
std::vector<ParticleSystem*> systemsOf(engine::Node* effect) {
    std::vector<ParticleSystem*> systems;
    for (engine::Node* child : effect->children()) {
        if (auto* system = dynamic_cast<ParticleSystem*>(child)) systems.push_back(system);
    }
    return systems;
}

// The point of the cubic curve from p0 through c1, c2 to p3 at t.
Point cubic(Point p0, Point c1, Point c2, Point p3, float t) {
    const float u = 1 - t;
    // The four weights add up to 1. At t = 0.5 they are 0.125, 0.375, 0.375 and 0.125.
    const float a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
    return {a * p0.x + b * c1.x + c * c2.x + d * p3.x, a * p0.y + b * c1.y + c * c2.y + d * p3.y};
}

class ParticleEffectsTest : public HudFixture {};

TEST_F(ParticleEffectsTest, GemDustCurvesToItsTargetAndLeaves4sAfterArriving) {
    // The two draws here foretell the random point the effect will choose, since seeding again
    // with 42 replays the same sequence. This holds only while the effect draws x and then y, in
    // these ranges, before any other use of random().
    srandom(42);
    const int curveX = KoMath::RandomIntStartAtendAt(0, 320);
    const int curveY = KoMath::RandomIntStartAtendAt(0, 480);
    srandom(42);

    KoParticleGemDust* dust = KoParticleGemDust::node();
    EXPECT_EQ(dust->getDuration(), -1.0f);
    // Keeps the effect alive after it leaves the screen, so that its null parent can still be read
    // at the end.
    engine::RefPtr<KoParticleGemDust> kept(dust);
    screen->addChild(dust);
    dust->setDuration(1.0f);
    dust->setFromPos({20, 40});
    dust->setToPos({280, 440});
    dust->startEffect();
    const std::vector<ParticleSystem*> systems = systemsOf(dust);
    ASSERT_EQ(systems.size(), 1u);
    engine::RefPtr<ParticleSystem> trail(systems[0]);
    EXPECT_EQ(trail->position(), Point(20, 40));
    EXPECT_EQ(trail->duration(), 1.0f);
    EXPECT_TRUE(trail->isAutoRemoveOnFinish());

    rig.step(30);  // half way: on the curve through the random point
    // The first control point equals the start, so x should be 0.5 * 20 + 0.375 * curveX + 0.125 *
    // 280 = 45 + 0.375 * curveX, and y likewise 75 + 0.375 * curveY.
    const Point half = cubic({20, 40}, {20, 40}, Point(curveX, curveY), {280, 440}, 0.5f);
    EXPECT_NEAR(trail->position().x, half.x, 0.5f);
    EXPECT_NEAR(trail->position().y, half.y, 0.5f);
    // 61 frames in all, one more than the 60 that make up the 1 s duration, so rounding in the
    // summed time cannot leave the trail short of its end.
    rig.step(31);
    EXPECT_EQ(trail->position(), Point(280, 440));
    // About 4.92 s have passed after this, just under the 1 s of travel plus 4 s of lingering; the
    // next 0.2 s cross that limit.
    rig.stepSeconds(3.9f);
    EXPECT_EQ(dust->parent(), screen);
    rig.stepSeconds(0.2f);
    EXPECT_EQ(dust->parent(), nullptr) << "gone 4 s after the dust arrived";
}

TEST_F(ParticleEffectsTest, FireworksLaunchUntilTheDurationAndLeave2sAfterTheLastCheck) {
    srandom(7);
    KoParticleFirework* show = KoParticleFirework::node();
    engine::RefPtr<KoParticleFirework> kept(show);
    screen->addChild(show, 2);
    show->setDuration(10.0f);
    show->startEffect();
    EXPECT_EQ(sounds("effect firework.mp3"), 1);

    std::set<engine::Node*> seen;
    // Retaining each system seen keeps its address from being reused. Otherwise a later system
    // could get the address of a freed one, and `seen` would take it for an old one and skip it.
    std::vector<engine::RefPtr<engine::Node>> keptChildren;
    std::vector<float> launches;
    std::vector<ParticleSystem*> bursts;
    float removedAt = -1;
    const float frame = 1.0f / 60;
    // Runs until the show removes itself, or for 16 s at most. If it never leaves, removedAt stays
    // -1 and the checks on it below fail.
    for (int i = 1; i <= 16 * 60 && removedAt < 0; ++i) {
        rig.step();
        for (ParticleSystem* system : systemsOf(show)) {
            if (!seen.insert(system).second) continue;
            keptChildren.emplace_back(system);
            // A running action tells a rising tail from a burst, which has none.
            if (system->numberOfRunningActions() > 0) {  // a tail on its way up
                launches.push_back(i * frame);
                EXPECT_EQ(system->position().y, 0.0f);
                EXPECT_GE(system->position().x, 0.0f);
                EXPECT_LE(system->position().x, 320.0f);
            } else {
                bursts.push_back(system);
            }
        }
        for (ParticleSystem* burst : bursts) {  // a burst stands where its tail ended
            EXPECT_GE(burst->position().x, 100.0f);
            EXPECT_LE(burst->position().x, 220.0f);
            EXPECT_GE(burst->position().y, 250.0f);
            EXPECT_LE(burst->position().y, 380.0f);
        }
        // Each burst is checked only in the frame it is first seen.
        bursts.clear();
        if (!show->parent()) removedAt = i * frame;
    }
    // With the first launch by 0.5 s and gaps of 0.8 s at most, the slowest show launches at 0.5,
    // 1.3 and so on up to 9.3 s, which makes 12.
    ASSERT_GE(launches.size(), 12u);
    EXPECT_GE(launches.front(), 0.1f);
    EXPECT_LE(launches.front(), 0.5f + 2 * frame);
    for (std::size_t i = 1; i < launches.size(); ++i) {
        // Launches are noticed only at frame ends, so the limits of 0.1 and 0.8 s are widened by a
        // frame or two.
        EXPECT_GE(launches[i] - launches[i - 1], 0.1f - frame);
        EXPECT_LE(launches[i] - launches[i - 1], 0.8f + 2 * frame);
    }
    // A wait of up to 0.8 s that begins just before the 10 s are over can end at 10.8 s. The 2 s
    // of lingering then put the removal between 12 and 12.8 s.
    EXPECT_LE(launches.back(), 10.8f + frame);
    EXPECT_GT(removedAt, 12.0f);
    EXPECT_LE(removedAt, 12.8f + 2 * frame);
    EXPECT_GT(removedAt, launches.back() + 2.0f);
}

TEST_F(ParticleEffectsTest, BurstsTakeEveryChannelFullyOnOrOff) {
    srandom(3);
    KoParticleFirework* show = KoParticleFirework::node();
    screen->addChild(show);
    std::set<std::vector<float>> colours;
    for (int i = 0; i < 40; ++i) {
        engine::Node* tail = engine::Node::create();
        tail->setPosition(150, 300);
        show->addChild(tail);
        // Called directly on a hand-made tail, without startEffect, so bursts are the only
        // particle systems here and the newest is the last child.
        show->explodeAFirework(tail);
        EXPECT_EQ(tail->parent(), nullptr);
        ParticleSystem* burst = systemsOf(show).back();
        EXPECT_EQ(burst->position(), Point(150, 300));
        EXPECT_GE(burst->lifeVariance(), 0.4f);
        EXPECT_LE(burst->lifeVariance(), 1.0f);
        EXPECT_TRUE(burst->isAutoRemoveOnFinish());
        const engine::Color4F c = burst->startColor();
        for (float channel : {c.r, c.g, c.b}) EXPECT_TRUE(channel == 0.0f || channel == 1.0f);
        EXPECT_EQ(c.a, 1.0f);
        colours.insert({c.r, c.g, c.b});
    }
    // Three channels, each on or off, give 8 colours. Asking for 6 leaves room for some that 40
    // draws may miss, but black must turn up, which depends on the seed and the order of draws.
    EXPECT_GE(colours.size(), 6u) << "the colours come from the draws";
    EXPECT_EQ(colours.count({0, 0, 0}), 1u) << "black is one of them";
}

TEST_F(ParticleEffectsTest, StarBandsPartToTheRectangleEdgesAndLeave3sAfter) {
    KoParticleRectStarTransition* stars =
        KoParticleRectStarTransition::initWithType(1, engine::Rect(60, 100, 200, 40));
    engine::RefPtr<KoParticleRectStarTransition> kept(stars);
    EXPECT_EQ(stars->type, 1);
    screen->addChild(stars, 5);
    stars->setDuration(0.5f);
    stars->startEffect();
    const std::vector<ParticleSystem*> bands = systemsOf(stars);
    ASSERT_EQ(bands.size(), 2u);
    for (ParticleSystem* band : bands) {
        // The rectangle's centre is (60 + 200 / 2, 100 + 40 / 2). The vertical variance of 20 is
        // half its height, so each band spans it from top to bottom.
        EXPECT_EQ(band->position(), Point(160, 120));
        EXPECT_EQ(band->positionVariance(), Point(0, 20));
        EXPECT_EQ(band->duration(), 0.5f);
        EXPECT_TRUE(band->isAutoRemoveOnFinish());
    }
    // The bands remove themselves when finished, so they are held here for their positions to be
    // read later.
    engine::RefPtr<ParticleSystem> left(bands[0]), right(bands[1]);
    rig.step(31);
    // The bands move apart sideways only: 60 is the rectangle's left edge and 60 + 200 = 260 its
    // right one.
    EXPECT_EQ(left->position(), Point(60, 120));
    EXPECT_EQ(right->position(), Point(260, 120));
    rig.stepSeconds(2.9f);  // 3.4 s
    EXPECT_EQ(stars->parent(), screen);
    // This takes the time from about 3.42 s to 3.62 s, past the 0.5 s of travel plus 3 s of
    // lingering.
    rig.stepSeconds(0.2f);
    EXPECT_EQ(stars->parent(), nullptr);

    // Without a duration the effect stays until its parent takes it away.
    KoParticleRectStarTransition* endless =
        KoParticleRectStarTransition::initWithType(0, engine::Rect(0, 0, 100, 10));
    screen->addChild(endless);
    endless->startEffect();
    rig.stepSeconds(5.0f);
    EXPECT_EQ(endless->parent(), screen);
}

}  // namespace
