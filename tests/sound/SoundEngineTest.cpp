// The sound engine on the real mixer with the dummy audio driver: what plays is seen in its
// record and through the mixer's own state; missing files log once and stay silent.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/sound/SoundEngine.h"
#include "support/HeadlessRig.h"

namespace fs = std::filesystem;
using engine::SoundEngine;

namespace {

// Writes a mono 16-bit 22050 Hz sine tone of `seconds` as a WAV file.
void writeToneWav(const fs::path& path, float seconds) {
    const uint32_t rate = 22050, samples = static_cast<uint32_t>(rate * seconds);
    std::vector<int16_t> pcm(samples);
    // The samples climb from -10000 to 9600 in steps of 400 and start again every 50 samples,
    // which gives 22050 / 50 = 441 cycles a second.
    for (uint32_t i = 0; i < samples; ++i) pcm[i] = static_cast<int16_t>((i % 50) * 400 - 10000);
    const uint32_t dataBytes = samples * 2;
    std::ofstream out(path, std::ios::binary);
    // Both helpers write the bytes as they lie in memory. WAV numbers are little-endian, so the
    // header is right on a little-endian machine.
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    // The 36 counts the header bytes after this size field: 4 for "WAVE", 24 for the format chunk
    // and 8 for the data chunk's own header. Three seconds make 66150 samples, so 132300 data
    // bytes and a size of 132336.
    out.write("RIFF", 4), u32(36 + dataBytes), out.write("WAVEfmt ", 8);
    // In order: chunk length, PCM format, one channel, sample rate, bytes per second, bytes per
    // sample frame and bits per sample.
    u32(16), u16(1), u16(1), u32(rate), u32(rate * 2), u16(2), u16(16);
    out.write("data", 4), u32(dataBytes);
    out.write(reinterpret_cast<const char*>(pcm.data()), dataBytes);
}

class SoundEngineTest : public testing::Test {
protected:
    void SetUp() override {
        // The last argument 0 keeps a driver that the environment has already chosen.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        // The process id and the test name keep tests that run at the same time out of each
        // other's files.
        dir_ = fs::temp_directory_path() /
               ("lumora_sound_" + std::to_string(getpid()) + "_" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
        // Three seconds is long enough for a sound that does not loop to be still playing when a
        // test checks it.
        writeToneWav(dir_ / "blip.wav", 3.0f);
        blip_ = (dir_ / "blip.wav").string();
        engine::clearLog();
        sound_ = SoundEngine::shared();
        ASSERT_TRUE(sound_->openDevice()) << "the mixer did not open";
        // Cleared after the device opens, so the record starts with the test's own first call.
        sound_->clearRecord();
    }
    void TearDown() override {
        // The engine goes first, so nothing is still playing from the files when they are deleted.
        SoundEngine::shutdown();
        fs::remove_all(dir_);
    }

    fs::path dir_;
    std::string blip_;
    // Borrowed from the engine's shared instance. It is no longer valid after shutdown(), so a
    // test that shuts down must ask for shared() again.
    SoundEngine* sound_ = nullptr;
};

TEST_F(SoundEngineTest, MusicPlaysPausesResumesAndStops) {
    sound_->playBackgroundMusic(blip_, true);
    EXPECT_TRUE(sound_->isBackgroundMusicPlaying());
    sound_->pauseBackgroundMusic();
    EXPECT_FALSE(sound_->isBackgroundMusicPlaying());
    sound_->resumeBackgroundMusic();
    EXPECT_TRUE(sound_->isBackgroundMusicPlaying());
    sound_->stopBackgroundMusic();
    EXPECT_FALSE(sound_->isBackgroundMusicPlaying());
    sound_->playBackgroundMusic(blip_, false);  // kept data: starts again at once
    EXPECT_TRUE(sound_->isBackgroundMusicPlaying());

    // The state queries between the calls leave no entry, and " loop" appears only for the call
    // that asked for it.
    std::vector<std::string> expected = {"music " + blip_ + " loop", "pause music", "resume music",
                                         "stop music", "music " + blip_};
    EXPECT_EQ(sound_->record(), expected);
}

TEST_F(SoundEngineTest, EffectsPlayPauseAndStop) {
    sound_->preloadEffect(blip_);
    int channel = sound_->playEffect(blip_);
    ASSERT_GE(channel, 0);
    EXPECT_TRUE(Mix_Playing(channel));
    EXPECT_GE(sound_->playEffect(blip_, 99), 0);
    sound_->pauseAllEffects();
    // The channel number that playEffect returned is the mixer's own, so the mixer can be asked
    // about it directly.
    EXPECT_TRUE(Mix_Paused(channel));
    sound_->resumeAllEffects();
    EXPECT_FALSE(Mix_Paused(channel));
    sound_->stopAllEffects();
    EXPECT_FALSE(sound_->isAnyEffectPlaying());
    sound_->playEffect(blip_);
    sound_->unloadEffect(blip_);  // stops the effect before freeing it
    EXPECT_FALSE(sound_->isAnyEffectPlaying());

    std::vector<std::string> expected = {
        "preload " + blip_, "effect " + blip_, "effect " + blip_ + " priority 99",
        "pause effects",    "resume effects",  "stop effects",
        "effect " + blip_,  "unload " + blip_};
    EXPECT_EQ(sound_->record(), expected);
    EXPECT_EQ(engine::logCount("SoundEngine"), 0);
}

TEST_F(SoundEngineTest, PriorityEffectTakesOverABusyChannel) {
    // The sounds outlast the loop, so every channel is still busy when the next one is asked for.
    for (int c = 0; c < SoundEngine::kChannels; ++c) ASSERT_GE(sound_->playEffect(blip_), 0);
    EXPECT_EQ(sound_->playEffect(blip_), -1);
    EXPECT_EQ(sound_->recordCount("(no free channel)"), 1);
    // Each landing at 99 takes a channel of a plain effect until none is left below 99.
    for (int c = 0; c < SoundEngine::kChannels; ++c) EXPECT_GE(sound_->playEffect(blip_, 99), 0);
    // An equal priority does not take a channel over; only a higher one does.
    EXPECT_EQ(sound_->playEffect(blip_, 99), -1);
    EXPECT_EQ(sound_->recordCount("(no free channel)"), 2);
    // With -1 the mixer counts the playing channels. A takeover replaces a sound and adds none, so
    // the count stays at the maximum.
    EXPECT_EQ(Mix_Playing(-1), SoundEngine::kChannels);
}

TEST_F(SoundEngineTest, VolumesAreClampedAndReachTheMixer) {
    struct Case {
        float asked, kept;
    };
    // The order matters: the NaN case expects 0.0 because that is what the case before it left
    // behind.
    const Case cases[] = {{0.3f, 0.3f}, {1.5f, 1.0f}, {-0.2f, 0.0f}, {NAN, 0.0f}};  // NaN: kept
    for (const Case& c : cases) {
        sound_->setBackgroundMusicVolume(c.asked);
        sound_->setEffectsVolume(c.asked);
        EXPECT_FLOAT_EQ(sound_->backgroundMusicVolume(), c.kept);
        EXPECT_FLOAT_EQ(sound_->effectsVolume(), c.kept);
        // The argument -1 reads the volume without changing it. The mixer's scale ends at 128, so
        // 0.3 gives 38.4, which rounds to 38.
        EXPECT_EQ(Mix_VolumeMusic(-1), static_cast<int>(std::lround(c.kept * MIX_MAX_VOLUME)));
        EXPECT_EQ(Mix_Volume(0, -1), static_cast<int>(std::lround(c.kept * MIX_MAX_VOLUME)));
    }
    EXPECT_EQ(sound_->recordCount("music volume 0.30"), 1);
    // The entry comes from asking for 1.5, so the record holds the clamped value.
    EXPECT_EQ(sound_->recordCount("effects volume 1.00"), 1);
    // Two lines, since the music and the effects setter each received the NaN.
    EXPECT_EQ(engine::logCount("a volume that is not a number was ignored"), 2);
}

TEST_F(SoundEngineTest, DeviceOpensOnTheFirstSoundAndPausesWhileSilent) {
    // SetUp has already opened the device, so the test starts over with a closed engine. From here
    // it uses the local `sound`, because `sound_` still points to the old one.
    SoundEngine::shutdown();
    SoundEngine* sound = SoundEngine::shared();
    sound->pauseBackgroundMusic();
    sound->resumeAllEffects();
    sound->setEffectsVolume(0.5f);
    EXPECT_FALSE(sound->isOpen()) << "only a sound opens the device";
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);

    ASSERT_GE(sound->playEffect(blip_), 0);
    EXPECT_TRUE(sound->isOpen());
    // For channel -1 the mixer answers with the average over its channels, here 0.5 * 128 = 64.
    EXPECT_EQ(Mix_Volume(-1, -1), MIX_MAX_VOLUME / 2) << "the volume set before applies";
    sound->pauseDeviceWhenSilent();
    EXPECT_FALSE(sound->isDevicePaused()) << "an effect plays";
    sound->pauseAllEffects();
    // Pausing the effects is enough here: the test does not call pauseDeviceWhenSilent again
    // first.
    EXPECT_TRUE(sound->isDevicePaused()) << "paused effects leave the device silent";
    sound->resumeAllEffects();
    EXPECT_FALSE(sound->isDevicePaused());
    sound->stopAllEffects();
    sound->pauseDeviceWhenSilent();
    EXPECT_TRUE(sound->isDevicePaused());
    sound->playBackgroundMusic(blip_, true);
    EXPECT_FALSE(sound->isDevicePaused());
    EXPECT_TRUE(sound->isBackgroundMusicPlaying());
}

// Sounds asked for after the audio went away, by shutdown() or by other code closing the
// mixer under the engine (as at exit), play on a fresh mixer instead of crashing.
TEST_F(SoundEngineTest, SoundAfterTheAudioShutDownPlaysOnAFreshMixer) {
    ASSERT_GE(sound_->playEffect(blip_), 0);
    sound_->playBackgroundMusic(blip_, true);
    // Closes the mixer directly, so the engine is not told and has to find out at its next sound.
    Mix_CloseAudio();
    EXPECT_GE(sound_->playEffect(blip_), 0);
    EXPECT_TRUE(engine::logContains("the mixer was closed under the sound engine"));
    sound_->playBackgroundMusic(blip_, true);
    EXPECT_TRUE(sound_->isBackgroundMusicPlaying());

    SoundEngine::shutdown();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "shutdown closes the audio device";
    sound_ = SoundEngine::shared();
    EXPECT_GE(sound_->playEffect(blip_), 0);
    // The effects played before shutdown are not counted, because their record went with the old
    // engine.
    EXPECT_EQ(sound_->recordCount("effect"), 1) << "a fresh engine with a fresh record";
}

TEST_F(SoundEngineTest, MissingSoundLogsOnceAndStaysSilent) {
    std::string missing = (dir_ / "nothere.wav").string();
    EXPECT_EQ(sound_->playEffect(missing), -1);
    EXPECT_EQ(sound_->playEffect(missing, 99), -1);
    sound_->preloadEffect(missing);
    EXPECT_EQ(engine::logCount("missing resource: " + missing), 1);
    EXPECT_FALSE(sound_->isAnyEffectPlaying());

    std::string missingTrack = (dir_ / "nothere.mp3").string();
    sound_->playBackgroundMusic(missingTrack, true);
    sound_->playBackgroundMusic(missingTrack, true);
    EXPECT_EQ(engine::logCount("missing resource: " + missingTrack), 1);
    EXPECT_FALSE(sound_->isBackgroundMusicPlaying());
    // Every request is recorded, three for the effect and two for the track, while the log names
    // each missing file once.
    EXPECT_EQ(sound_->recordCount("(missing)"), 5);

    std::string garbage = (dir_ / "garbage.wav").string();
    // The file exists this time, so it gets past the missing check and fails in the decoder, which
    // has its own message, also logged once.
    std::ofstream(garbage) << "not a sound at all";
    EXPECT_EQ(sound_->playEffect(garbage), -1);
    EXPECT_EQ(sound_->playEffect(garbage), -1);
    EXPECT_EQ(engine::logCount("cannot decode " + garbage), 1);
}

}  // namespace

namespace {

TEST(HeadlessSound, RunsOnTheSilentDriverUnlessOneIsChosen) {
    unsetenv("SDL_AUDIODRIVER");
    {
        HeadlessRig rig;
        ASSERT_NE(getenv("SDL_AUDIODRIVER"), nullptr);
        EXPECT_STREQ(getenv("SDL_AUDIODRIVER"), "dummy");
        EXPECT_TRUE(SoundEngine::shared()->openDevice());
        // Closes the audio before the driver variable changes, so no open device carries over into
        // the second half.
        SoundEngine::shutdown();
    }
    setenv("SDL_AUDIODRIVER", "disk", 1);
    HeadlessRig rig;
    // No device is opened under this driver; only the rig's respect for the choice is checked.
    EXPECT_STREQ(getenv("SDL_AUDIODRIVER"), "disk");
    // Puts the silent driver back for tests that run later in the same process.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

}  // namespace

namespace {

// Every sound of the resource pack decodes on the real mixer, as an effect and as music.
TEST(ResourceSounds, EveryPackSoundDecodes) {
    HeadlessRig rig;
    engine::FileUtils::shared().setResourceDirectory(LUMORA_RESOURCE_DIR);
    SoundEngine* sound = SoundEngine::shared();
    ASSERT_TRUE(sound->openDevice()) << "the mixer did not open";
    int files = 0;
    for (const auto& entry : fs::directory_iterator(LUMORA_RESOURCE_DIR)) {
        // Only files directly in the directory are visited, and the extension has to match in
        // lower case.
        if (entry.path().extension() != ".mp3") continue;
        // The bare name is passed, so the engine has to find the file through the resource
        // directory set above.
        std::string name = entry.path().filename().string();
        SCOPED_TRACE(name);
        sound->preloadEffect(name);
        sound->playBackgroundMusic(name, false);
        EXPECT_TRUE(sound->isBackgroundMusicPlaying());
        ++files;
    }
    // Without a minimum, a wrong or empty directory would pass with nothing checked.
    EXPECT_GE(files, 20);
    // A failed preload shows only in the log, so these counts cover the effect side of every file.
    EXPECT_EQ(engine::logCount("SoundEngine"), 0);
    EXPECT_EQ(engine::logCount("missing resource"), 0);
    SoundEngine::shutdown();
}

}  // namespace
