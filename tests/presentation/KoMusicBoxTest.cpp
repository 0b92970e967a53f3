// The music box over the real sound engine (dummy audio driver): what it asks for is read
// back from the sound engine's record of calls.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/sound/SoundEngine.h"
#include "presentation/KoMusicBox.h"

namespace {

// The wording that logCount looks up in the unknown-type test. If the music box's message changes,
// this has to change with it, or the counts there fall to 0.
const char kUnknownType[] = "playBackgroundMusic: KoMusicBox Unknown music type! Fix me.";

class KoMusicBoxTest : public testing::Test {
protected:
    void SetUp() override {
        // The last argument, 0, keeps a driver the environment already names. The call comes
        // before the fixture first touches the sound engine, because SDL reads the variable when
        // audio starts.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        engine::clearLog();
        sound()->clearRecord();
        // The shared music box remembers its track from one test to the next. Without this reset,
        // a test that opens with the track the previous one left behind would be taken for a
        // repeat and record nothing.
        box()->currentMusic = MUSIC_NONE;
    }
    void TearDown() override { engine::SoundEngine::shutdown(); }

    static KoMusicBox* box() { return KoMusicBox::sharedEngine(); }
    static engine::SoundEngine* sound() { return engine::SoundEngine::shared(); }
    // Records of music requests, without the engine's note about the file's presence.
    static std::vector<std::string> musicRecords() {
        std::vector<std::string> music;
        for (const std::string& line : sound()->record()) {
            // rfind with position 0 is a starts-with test. A line such as "music title.mp3 loop
            // (note)" is cut to "music title.mp3 loop". With no " (" in it, find gives npos and
            // substr keeps the whole line.
            if (line.rfind("music ", 0) == 0 && line.rfind("music volume", 0) != 0) {
                music.push_back(line.substr(0, line.find(" (")));
            }
            if (line == "stop music") music.push_back(line);
        }
        return music;
    }
};

TEST_F(KoMusicBoxTest, EachTypePlaysItsFile) {
    const char* const files[] = {"title.mp3", "th01.mp3", "th02.mp3",
                                 "th03.mp3",  "th04.mp3", "th05.mp3"};
    std::vector<std::string> expected;
    // The index type - 1 needs MUSIC_TITLE to be 1 and the themes to follow without gaps: type 1
    // reads files[0] and type 6 reads files[5].
    for (int type = MUSIC_TITLE; type <= MUSIC_THEME5; ++type) {
        box()->playBackgroundMusic(MUSIC_TYPE(type), true);
        EXPECT_EQ(box()->currentMusic, type);
        expected.push_back(std::string("music ") + files[type - 1] + " loop");
    }
    // The loop above ended on MUSIC_THEME5, so this request is a change of track and goes through.
    // Passing false drops the " loop" suffix from the record.
    box()->playBackgroundMusic(MUSIC_THEME1, false);
    expected.push_back("music th01.mp3");
    EXPECT_EQ(musicRecords(), expected);
}

TEST_F(KoMusicBoxTest, TrackAlreadyAskedForIsNotRestartedUntilStopped) {
    box()->playBackgroundMusic(MUSIC_TITLE, true);
    box()->playBackgroundMusic(MUSIC_TITLE, true);  // main menu entered again
    // Stopping resets currentMusic, which is what lets the third request through: three requests
    // leave two starts in the record.
    box()->stopBackgroundMusic();
    EXPECT_EQ(box()->currentMusic, MUSIC_NONE);
    box()->playBackgroundMusic(MUSIC_TITLE, true);
    EXPECT_EQ(musicRecords(), (std::vector<std::string>{"music title.mp3 loop", "stop music",
                                                        "music title.mp3 loop"}));
}

TEST_F(KoMusicBoxTest, UnknownTypeLogsOnceAndPlaysNothing) {
    // 7 is one past MUSIC_THEME5. The number is stored even though nothing plays, so the second
    // request counts as a repeat and does not log again.
    box()->playBackgroundMusic(MUSIC_TYPE(7), true);
    EXPECT_EQ(box()->currentMusic, 7);
    box()->playBackgroundMusic(MUSIC_TYPE(7), true);
    EXPECT_EQ(engine::logCount(kUnknownType), 1);
    EXPECT_TRUE(musicRecords().empty());

    box()->playBackgroundMusic(MUSIC_TITLE, true);
    EXPECT_EQ(musicRecords(), (std::vector<std::string>{"music title.mp3 loop"}));

    // The current track is MUSIC_TITLE by now, so -1 is a new request and raises the log count
    // from 1 to 2.
    box()->playBackgroundMusic(MUSIC_TYPE(-1), true);
    EXPECT_EQ(engine::logCount(kUnknownType), 2);
}

TEST_F(KoMusicBoxTest, EffectsAndVolumesReachTheSoundEngine) {
    box()->preloadEffect("Select.mp3");
    box()->playEffect("Select.mp3");
    box()->playEffect("tileDrop.mp3", 99);
    box()->setBackgroundMusicVolume(0.3f);
    box()->setEffectsVolume(1.0f);

    EXPECT_EQ(sound()->recordCount("preload Select.mp3"), 1);
    EXPECT_EQ(sound()->recordCount("effect Select.mp3"), 1);
    EXPECT_EQ(sound()->recordCount("effect tileDrop.mp3 priority 99"), 1);
    EXPECT_FLOAT_EQ(sound()->backgroundMusicVolume(), 0.3f);
    EXPECT_FLOAT_EQ(sound()->effectsVolume(), 1.0f);
}

}  // namespace
