// The whole pack read through the engine's own readers, as the game reads it: the gem sheet,
// every picture, font, particle file and sound loads, and not one reader complains in the log.
#include <gtest/gtest.h>

#include <string>

#include "assets/PackContents.h"
#include "engine/core/Log.h"
#include "engine/files/Plist.h"
#include "engine/particles/ParticleSettings.h"
#include "engine/render/BitmapFont.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/sound/SoundEngine.h"
#include "support/HeadlessRig.h"

namespace {

using namespace pack;

// Joins the log one entry per line, so that a failing TearDown shows what was logged and not
// merely that something was.
std::string logText() {
    std::string text;
    for (const std::string& line : engine::logLines()) text += line + "\n";
    return text;
}

// Each test gets a fresh fixture, and rig_ is built before SetUp and destroyed after TearDown.
// Lines logged while the rig starts are therefore cleared away, and those from its destruction
// come too late to be checked. Only what the test body logs counts.
class PackThroughEngine : public ::testing::Test {
protected:
    void SetUp() override { engine::clearLog(); }
    // This also runs after an ASSERT has ended the test body early, so the readers' messages
    // appear next to the failure they explain.
    void TearDown() override { EXPECT_TRUE(engine::logLines().empty()) << logText(); }

    HeadlessRig rig_;
};

TEST_F(PackThroughEngine, SheetFramesAndPicturesLoadAtTheirSizes) {
    auto& frames = engine::SpriteFrameCache::shared();
    // Fatal on failure, because without the sheet every frame lookup below would fail as well and
    // bury the cause.
    ASSERT_TRUE(frames.addSpriteFramesWithFile("tiles_default.plist"));
    for (const auto& name : sheetFrames())
        EXPECT_NE(frames.spriteFrameByName(name), nullptr) << name;
    for (int i = 1; i <= 9; ++i)
        EXPECT_EQ(frames.spriteFrameByName(numbered("gp_gem%02d.png", i))->rect().size.width, 80);
    for (const auto& p : pictures()) {
        engine::Texture* t = engine::TextureCache::shared().get(p.name);
        EXPECT_EQ(t->width(), p.width) << p.name;
        EXPECT_EQ(t->height(), p.height) << p.name;
    }
}

TEST_F(PackThroughEngine, FontsHaveEveryPrintableCharacterAndTheirPage) {
    for (const auto& name : kFonts) {
        auto font = engine::BitmapFont::load(name + ".fnt");
        ASSERT_TRUE(font) << name;
        // 32 to 126 is printable ASCII, from the space to the tilde, 95 characters in each font.
        for (uint32_t c = 32; c <= 126; ++c)
            EXPECT_NE(font->file().glyph(c), nullptr) << name << " " << c;
        EXPECT_FALSE(font->page(0)->empty()) << name;
        // The kerning must be strictly negative, so a font that gives 0 for this pair fails.
        EXPECT_LT(font->file().kerning('A', 'V'), 0) << name << " kerns A V";
    }
}

TEST_F(PackThroughEngine, ParticleFilesReadWithTheirTextures) {
    for (const auto& p : kParticles) {
        engine::PlistValue plist = engine::PlistValue::load(p.name + ".plist");
        ASSERT_TRUE(plist.isDict()) << p.name;
        engine::ParticleSettings s = engine::ParticleSettings::fromPlist(plist, p.name + ".plist");
        EXPECT_GT(s.totalParticles, 0) << p.name;
        EXPECT_GT(s.life, 0.0f) << p.name;
        EXPECT_GT(s.emissionRate, 0.0f) << p.name;
        // A duration of -1 would satisfy an endless case such as "fireworkTail", while "gemDust"
        // needs 0 or more.
        EXPECT_EQ(s.duration < 0, p.endless) << p.name;
        // The texture name comes from the settings, not from p.name, so particle files may share a
        // picture or name one differently from themselves.
        EXPECT_FALSE(engine::TextureCache::shared().get(s.textureFile)->empty()) << s.textureFile;
    }
}

TEST_F(PackThroughEngine, SoundsLoadIntoTheSoundEngine) {
    engine::SoundEngine* sound = engine::SoundEngine::shared();
    ASSERT_TRUE(sound->openDevice());
    for (const auto& e : effects()) {
        EXPECT_GE(sound->playEffect(e + ".mp3"), 0) << e;
        // Stopping after each effect lets the next one start with none of the earlier ones still
        // playing.
        sound->stopAllEffects();
    }
    for (const auto& m : kMusic) {
        sound->playBackgroundMusic(m + ".mp3", true);
        EXPECT_TRUE(sound->isBackgroundMusicPlaying()) << m;
        // The music has to stop before the next round; otherwise a track still playing could make
        // isBackgroundMusicPlaying() true for a following one that failed to start.
        sound->stopBackgroundMusic();
    }
}

}  // namespace
