/*
 * Connects the engine's life-cycle events to the loop, the sound and the saving of progress.
 * Launch sets the random seed and the design resolution before it builds the first scene, because
 * framed layers read the window size in their init(). Later events look up the game layer in the
 * running scene and pause or save it when there is one. The profile saver and the demo starter are
 * static slots, shared by the whole process and independent of an application object.
 */
#include "shell/GameApplication.h"

#include "common/KoMath.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/sound/SoundEngine.h"
#include "host/HostBridge.h"
#include "persistence/Player.h"
#include "shell/FramedLayer.h"
#include "shell/GameStateSaver.h"
#include "shell/Loading.h"
#include "social/PictureLoader.h"

bool GameApplication::applicationDidFinishLaunching() {
    if (seed_) {
        KoMath::setRandomSeed(*seed_);
    } else {
        KoMath::setRandomSeed();
    }
    engine::Director* director = engine::Director::shared();
    const engine::Size frame = director->framePixelSize();
    // The axis with the smaller scale keeps its design length, so the other never comes out
    // shorter than its own. A 1080 x 1920 window compares 3.375 with 4: the width stays 320 and
    // the height becomes about 569.
    const bool tallerThanDesign =
        frame.width / FramedLayer::kDesignWidth < frame.height / FramedLayer::kDesignHeight;
    director->setDesignResolutionSize(FramedLayer::kDesignWidth, FramedLayer::kDesignHeight,
                                      tallerThanDesign ? engine::ResolutionPolicy::FixedWidth
                                                       : engine::ResolutionPolicy::FixedHeight);
    director->setContentScaleFactor(1.0f);
    director->setDisplayStats(false);
    director->setAnimationInterval(1.0 / 60.0);
    scheduleHostRequests();    // the host's callbacks take effect on the frames from now on
    PictureLoader::startUp();  // on the main thread, before any download worker exists
    director->runWithScene(Loading::sceneLeadingTo(afterLoading_));
    return true;
}

void GameApplication::applicationDidEnterBackground() {
    engine::Director* director = engine::Director::shared();
    director->stopAnimation();
    if (engine::SoundEngine* sound = engine::SoundEngine::existing()) {  // none before a sound
        sound->pauseBackgroundMusic();
        sound->pauseAllEffects();
    }

    if (GameStateSaver* game = runningGame()) {
        game->pauseGame();  // a player coming back finds the game paused
        engine::log("applicationDidEnterBackground - saveGameState");
        game->saveGameState();
        return;
    }
    engine::log("Not a gameScene???");
    profileSaver()();
}

GameStateSaver* GameApplication::runningGame() {
    engine::Scene* scene = engine::Director::shared()->runningScene();
    // The cast gives null for a missing layer and also for a tagged layer that is no
    // GameStateSaver, so callers need only the one test.
    return dynamic_cast<GameStateSaver*>(scene ? scene->getChildByTag(kGameLayerTag) : nullptr);
}

void GameApplication::applicationControllerLost() {
    if (GameStateSaver* game = runningGame()) game->pauseGame();
}

// Only the loop and the sound start again here; a game paused on the way to the background is left
// paused.
void GameApplication::applicationWillEnterForeground() {
    engine::Director::shared()->startAnimation();
    if (engine::SoundEngine* sound = engine::SoundEngine::existing()) {
        sound->resumeBackgroundMusic();
        sound->resumeAllEffects();
    }
}

void GameApplication::applicationWillTerminate() {
    PictureLoader::shutDown();
}

namespace {
void savePlayerProfile() {
    Player::sharedPlayer()->savePlayer();
}
}  // namespace

void GameApplication::setProfileSaver(std::function<void()> saver) {
    // An empty function is swapped for the default, so the slot can be called without a test; the
    // demo starter has no default and is tested before its call.
    profileSaver() = saver ? std::move(saver) : savePlayerProfile;
}

void GameApplication::setDemoStarter(std::function<void()> starter) {
    demoStarter() = std::move(starter);
}

void GameApplication::startDemo() {
    if (demoStarter()) demoStarter()();
}

std::function<void()>& GameApplication::demoStarter() {
    static std::function<void()> starter;
    return starter;
}

std::function<void()>& GameApplication::profileSaver() {
    // Built on first use, so a setter that runs during static initialisation elsewhere still finds
    // a constructed slot.
    static std::function<void()> saver = savePlayerProfile;
    return saver;
}
