// The five themes: which one a number makes, the particles each shows unless the player saves
// power, and the track each plays from entering the scene to leaving it.
#include "engine/particles/ParticleSystem.h"
#include "game/HudFixture.h"
#include "presentation/Theme.h"
#include "presentation/ThemeFactory.h"

namespace {

using engine::ParticleSystem;

// The first particle system of `node`, or null.
ParticleSystem* particlesOf(engine::Node* node) {
    // Looks at direct children only; a system nested deeper is not found.
    for (engine::Node* child : node->children()) {
        if (auto* system = dynamic_cast<ParticleSystem*>(child)) return system;
    }
    return nullptr;
}

// True when `system` was made from the particle file `file`.
bool madeFrom(const ParticleSystem* system, const char* file) {
    // Loads the file afresh and compares particle count, life and texture. The texture check
    // relies on both loads giving the same texture object, and two files alike in all three values
    // could not be told apart.
    engine::RefPtr<ParticleSystem> reference(ParticleSystem::create(file));
    return system->totalParticles() == reference->totalParticles() &&
           system->life() == reference->life() && system->texture() == reference->texture();
}

class ThemeTest : public HudFixture {};

TEST_F(ThemeTest, EachNumberMakesItsThemeWithItsParticlesAndTrack) {
    // Numbers just below, just above and far below the range 1 to 5 all give null.
    EXPECT_EQ(ThemeFactory::createThemeNumber(0), nullptr);
    EXPECT_EQ(ThemeFactory::createThemeNumber(6), nullptr);
    EXPECT_EQ(ThemeFactory::createThemeNumber(-4), nullptr);

    struct Case {
        int n;
        const char* particles;
        const char* track;
        MUSIC_TYPE music;
    };
    const Case cases[] = {
        {1, "th01.plist", "music th01.mp3 loop", MUSIC_THEME1},
        {2, "th02.plist", "music th02.mp3 loop", MUSIC_THEME2},
        {3, "th03.plist", "music th03.mp3 loop", MUSIC_THEME3},
        {4, "th04.plist", "music th04.mp3 loop", MUSIC_THEME4},
        {5, "th05.plist", "music th05.mp3 loop", MUSIC_THEME5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        // Holds the theme through removeFromParent below and releases it at the end of each pass.
        engine::RefPtr<engine::Node> theme(ThemeFactory::createThemeNumber(c.n));
        ASSERT_TRUE(theme);
        const bool right = c.n == 1   ? dynamic_cast<Theme01*>(theme.get()) != nullptr
                           : c.n == 2 ? dynamic_cast<Theme02*>(theme.get()) != nullptr
                           : c.n == 3 ? dynamic_cast<Theme03*>(theme.get()) != nullptr
                           : c.n == 4 ? dynamic_cast<Theme04*>(theme.get()) != nullptr
                                      : dynamic_cast<Theme05*>(theme.get()) != nullptr;
        EXPECT_TRUE(right);
        ParticleSystem* particles = particlesOf(theme.get());
        ASSERT_NE(particles, nullptr);
        EXPECT_TRUE(madeFrom(particles, c.particles));
        EXPECT_EQ(particles->zOrder(), 0);
        EXPECT_EQ(sounds(c.track), 0) << "the track starts only in the scene";

        // Adding the theme to the running screen is what starts the track; until then the record
        // has no line for it.
        screen->addChild(theme.get(), 1);
        EXPECT_EQ(sounds(c.track), 1);
        EXPECT_EQ(KoMusicBox::sharedEngine()->currentMusic, c.music);
        theme->removeFromParent();
        EXPECT_EQ(KoMusicBox::sharedEngine()->currentMusic, MUSIC_NONE);
        // The record is not cleared between passes, so the stops add up: after theme 3 there are
        // three. This works only because the cases run in order from 1.
        EXPECT_EQ(sounds("stop music"), c.n);
    }
}

TEST_F(ThemeTest, PowerSavingLeavesTheParticlesOutButKeepsTheMusic) {
    // Set before the factory call, because the particles are looked for while the theme is still
    // outside the scene.
    Player::sharedPlayer()->isPowerSaving = true;
    const int level = 2;
    // Levels count from 0 and wrap round the five themes: level 2 gives theme 3, level 4 gives
    // theme 5 and level 5 gives theme 1 again.
    engine::Node* theme = ThemeFactory::createThemeNumber(level % 5 + 1);
    ASSERT_NE(dynamic_cast<Theme03*>(theme), nullptr);
    EXPECT_EQ(particlesOf(theme), nullptr);
    screen->addChild(theme, 1);
    EXPECT_EQ(sounds("music th03.mp3 loop"), 1);
}

TEST_F(ThemeTest, TheNextLevelsThemeStartsItsTrackAfresh) {
    // The game screen removes the old theme before adding the new one, even of the same number.
    engine::Node* first = ThemeFactory::createThemeNumber(4);
    screen->addChild(first, 1);
    // Leaving the scene resets the current track. Without that, the second theme 4 would ask for
    // the track already current, the request would be dropped as a repeat, and the count below
    // would stay at 1.
    first->removeFromParent();
    screen->addChild(ThemeFactory::createThemeNumber(4), 1);
    EXPECT_EQ(sounds("music th04.mp3 loop"), 2);
}

}  // namespace
