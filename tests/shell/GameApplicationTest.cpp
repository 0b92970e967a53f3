// The application's events on a launched headless game: the loop and the sound pause and
// resume, the background save goes to the game layer (tag 100) or, without one, to the profile
// saver, and the host's rating reaches the profile through the frames the launch set going.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/sound/SoundEngine.h"
#include "host/HostBridge.h"
#include "persistence/Achievement.h"
#include "persistence/KoStorage.h"
#include "persistence/Player.h"
#include "persistence/StoreTest.h"
#include "shell/GameApplication.h"
#include "shell/GameStateSaver.h"
#include "shell/LayerWithAd.h"
#include "shell/Loading.h"
#include "support/HeadlessRig.h"

namespace {

// The tests tell the two background paths apart by counting these log lines, so the texts have to
// stay in step with what the application logs.
const char kGameSave[] = "applicationDidEnterBackground - saveGameState";
const char kNoGame[] = "Not a gameScene???";

// Stands in for a running game: a layer that is also a GameStateSaver, which is what the
// background event looks for under the game tag. It only counts the requests and stores nothing.
class GameLayer : public LayerWithAd, public GameStateSaver {
public:
    void saveGameState() override { ++saves; }
    int saves = 0;
};

// SetUp launches the application on a headless rig with a counting lambda as its profile saver.
// The tests then send background and foreground events through the backend and read the outcome
// from the log counts, the sound record, the director and the two save counters.
class GameApplicationTest : public testing::Test {
protected:
    void SetUp() override {
        // The final 0 keeps a driver already chosen in the environment; otherwise the dummy one
        // spares the tests a real audio device.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        GameApplication::setProfileSaver([this] { ++profileSaves_; });
        ASSERT_TRUE(rig_.launch(app_));
        // Drops what the launch logged, so the tests can expect exact counts.
        engine::clearLog();
        sound()->playEffect("Select.mp3");  // the engine is made by the first sound
        // Removes the effect just played from the record, leaving only what the events under test
        // cause.
        sound()->clearRecord();
    }
    void TearDown() override {
        // The saver is static and its lambda holds this fixture's pointer, so it must be dropped
        // before the fixture is destroyed.
        GameApplication::setProfileSaver(nullptr);
        engine::SoundEngine::shutdown();
    }
    static engine::SoundEngine* sound() { return engine::SoundEngine::shared(); }
    // Runs a scene holding `layer` under `tag`.
    void runWith(engine::Node* layer, int tag) {
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(layer, 0, tag);
        rig_.runScene(scene);
    }

    HeadlessRig rig_{1080, 1920};
    GameApplication app_;
    int profileSaves_ = 0;
};

TEST_F(GameApplicationTest, LaunchRunsTheLoadingScreenAndStartsTheLoop) {
    EXPECT_TRUE(rig_.director().isAnimating());
    EXPECT_NE(HeadlessRig::findChild<Loading>(rig_.runningScene()), nullptr);
}

TEST_F(GameApplicationTest, BackgroundWithoutGameLayerSavesTheProfile) {
    rig_.backend().enterBackground();
    EXPECT_FALSE(rig_.director().isAnimating());
    EXPECT_EQ(sound()->recordCount("pause music"), 1);
    EXPECT_EQ(sound()->recordCount("pause effects"), 1);
    EXPECT_EQ(engine::logCount(kNoGame), 1);
    EXPECT_EQ(engine::logCount(kGameSave), 0);
    EXPECT_EQ(profileSaves_, 1);

    rig_.backend().enterForeground();
    EXPECT_TRUE(rig_.director().isAnimating());
    EXPECT_EQ(sound()->recordCount("resume music"), 1);
    EXPECT_EQ(sound()->recordCount("resume effects"), 1);
    // Still 1: coming back to the foreground does not save again.
    EXPECT_EQ(profileSaves_, 1);
}

TEST_F(GameApplicationTest, BackgroundBeforeAnySoundMakesNoSoundEngine) {
    // SetUp has already made the engine by playing a sound, so it has to go first to get the state
    // before any sound.
    engine::SoundEngine::shutdown();
    rig_.backend().enterBackground();
    rig_.backend().enterForeground();
    EXPECT_EQ(engine::SoundEngine::existing(), nullptr);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "no audio device opened";
}

TEST_F(GameApplicationTest, BackgroundWithGameLayerSavesTheGame) {
    auto* game = engine::create<GameLayer>();
    runWith(game, kGameLayerTag);
    rig_.backend().enterBackground();
    EXPECT_EQ(game->saves, 1);
    EXPECT_EQ(engine::logCount(kGameSave), 1);
    EXPECT_EQ(engine::logCount(kNoGame), 0);
    EXPECT_EQ(profileSaves_, 0);
    EXPECT_FALSE(rig_.director().isAnimating());
}

TEST_F(GameApplicationTest, OnlyAGameLayerUnderTag100IsSavedAsAGame) {
    struct Case {
        bool gameLayer;
        int tag;
    };
    // Each case breaks one of the two conditions: a real game layer under tag 7, then a plain
    // layer under the game tag. Both must fall back to the profile save.
    const Case cases[] = {{true, 7}, {false, kGameLayerTag}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "game layer " << c.gameLayer << " tag " << c.tag);
        // The cases share one fixture, so the log and the counter start afresh for each; otherwise
        // the second case would count 2.
        engine::clearLog();
        profileSaves_ = 0;
        GameLayer* game = c.gameLayer ? engine::create<GameLayer>() : nullptr;
        runWith(game ? static_cast<engine::Node*>(game) : LayerWithAd::create(), c.tag);
        rig_.backend().enterBackground();
        // Resumes the application, so the next case again enters the background from the
        // foreground.
        rig_.backend().enterForeground();
        EXPECT_EQ(engine::logCount(kNoGame), 1);
        EXPECT_EQ(profileSaves_, 1);
        if (game) {
            EXPECT_EQ(game->saves, 0);
        }
    }
}

TEST_F(GameApplicationTest, ANullProfileSaverPutsBackThePlayerProfileSave) {
    // Null does not switch saving off: the background event now writes the player's profile, seen
    // below as 1234 coins in the store, and the counting lambda is no longer called.
    GameApplication::setProfileSaver(nullptr);
    Player::sharedPlayer()->coins = 1234;
    rig_.backend().enterBackground();
    EXPECT_EQ(engine::logCount(kNoGame), 1);
    EXPECT_EQ(profileSaves_, 0);
    EXPECT_EQ(KoStorage::sharedManager()->getIntForKey("coins"), 1234);
}

// The launch itself hands the host's callbacks to the main thread, whichever platform's entry
// point started the game.
using LaunchedGameTest = StoreTest;

TEST_F(LaunchedGameTest, ARatingReportedByTheHostIsPaidOnTheNextFrame) {
    // Drops instances left by earlier tests, so the player and tracker used here are made anew for
    // this test.
    Player::purgeSharedPlayer();
    Achievement::purgeSharedManager();
    HeadlessRig rig(640, 960);
    GameApplication app;
    ASSERT_TRUE(rig.launch(app));
    Player* player = Player::sharedPlayer();
    player->coins = 40;
    hostAppRated();
    // The report only queues the payment; the profile is untouched until a frame runs on the main
    // thread.
    EXPECT_FALSE(player->isGameRated);
    rig.step();
    EXPECT_TRUE(player->isGameRated);
    // The 40 coins held plus a reward of 10000. The store is checked as well, since the payment
    // must also be saved.
    EXPECT_EQ(player->coins, 10040);
    EXPECT_EQ(KoStorage::sharedManager()->getIntForKey("coins"), 10040);
    // Keeps this test's coins and rating from reaching later tests through the shared instances.
    Player::purgeSharedPlayer();
    Achievement::purgeSharedManager();
}

}  // namespace
