/*
 * Swaps the whole process between the player's game and a demo game at the start of a frame,
 * before input is handled. The menu's request only sets a flag; the hook before input acts on it,
 * or ends a running demo. Each switch passes through resetOnto, which wipes the process state and
 * rebuilds it from the set-up saved when the demo began. The scratch profile, the launched
 * application and the demo player are owned here.
 */
#include "DemoSession.h"

#include "GameStart.h"
#include "engine/backend/Backend.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/files/FileUtils.h"
#include "game/GameScene.h"
#include "host/HostBridge.h"
#include "persistence/GameClock.h"
#include "persistence/Player.h"
#include "shell/MainMenu.h"
#include "shell/ProcessReset.h"

namespace {

// Null when there is no scene, or when the scene shows something other than a game, such as the
// menu.
GameScene* runningGame() {
    engine::Scene* scene = engine::Director::shared()->runningScene();
    return dynamic_cast<GameScene*>(scene ? scene->getChildByTag(kGameLayerTag) : nullptr);
}

}  // namespace

DemoSession::DemoSession(engine::Backend& backend, uint64_t seed, bool playsItself)
    : backend_(backend), random_(seed), playsItself_(playsItself) {}

// The hook captures `this`, so the backend must not keep it beyond this object.
DemoSession::~DemoSession() {
    backend_.setBeforeInput(nullptr);
}

void DemoSession::attach() {
    GameApplication::setDemoStarter([this] { requested_ = true; });
    backend_.setBeforeInput([this] { beforeInput(); });
}

void DemoSession::finish() {
    if (active_) switchToPlayer(false);
}

void DemoSession::beforeInput() {
    engine::InputQueue& queue = engine::Director::shared()->inputQueue();
    if (active_ && (queue.holds(engine::InputOrigin::Device) || demoIsDone())) {
        switchToPlayer(true);  // the input that ended the demo goes on to the player's game
    } else if (requested_ && !active_) {
        switchToDemo();
    }
    // Cleared on every frame, so a request made during a demo, or one whose switch failed, does
    // not start a demo later.
    requested_ = false;
}

bool DemoSession::demoIsDone() const {
    const GameScene* game = runningGame();
    return (game && game->state == gsGameOver) ||
           engine::Director::shared()->secondsSinceInput() >=
               MainMenu::kDemoAfterSeconds + kLongestDemoSeconds;
}

void DemoSession::resetOnto(const Setup& setup, const std::string& writableDirectory, Host* host) {
    // Taken before the reset, which would lose it.
    std::function<void(engine::Scene*)> draw = engine::Director::shared()->drawHook();
    resetProcessState();
    engine::Director::shared()->setDrawHook(std::move(draw));  // the backend goes on drawing
    engine::FileUtils& files = engine::FileUtils::shared();
    files.setApplicationName("lumora");
    for (size_t i = 0; i < setup.searchPaths.size(); ++i) {
        // The first path is the resource directory and the rest are added in their old order,
        // since lookup depends on it.
        if (i == 0) {
            files.setResourceDirectory(setup.searchPaths[i]);
        } else {
            files.addSearchPath(setup.searchPaths[i]);
        }
    }
    files.setWritableDirectory(writableDirectory);
    setHost(host);
    setHostCallbackObserver(setup.callbackObserver);
    if (setup.pinnedClock) GameClock::set(*setup.pinnedClock);
    attach();  // the reset took the demo starter away
}

void DemoSession::switchToDemo() {
    Player::sharedPlayer()->savePlayer();  // nothing of the player's is left unsaved
    engine::FileUtils& files = engine::FileUtils::shared();
    player_ = {files.searchPaths(),
               files.writableDirectory(),
               currentHost(),
               hostCallbackObserver(),
               PictureLoader::settings(),
               GameClock::pinnedTime(),
               engine::Director::shared()->framePixelSize()};
    // Created before anything is reset: if it fails, the player's game simply carries on.
    auto scratch = std::make_unique<ScratchDirectory>();
    if (!scratch->create()) return;
    engine::log("demo game: on a scratch profile until the next input");
    resetOnto(player_, scratch->path(), nullptr);  // no social network in a demo
    scratch_ = std::move(scratch);
    DemoPlayer::prepareProfile();

    Options demo;
    // startGameType stays 0, because the control type is given to the demo player instead.
    demo.start = random_.below(2) ? "zen" : "race";
    const auto type = static_cast<egGameType>(1 + random_.below(3));
    application_ = std::make_unique<GameApplication>(static_cast<unsigned>(random_.unit() * 4e9),
                                                     gameStartScene(demo));
    backend_.launch(*application_, player_.framePixels);
    if (playsItself_) {
        demoPlayer_ =
            std::make_unique<DemoPlayer>(static_cast<uint64_t>(random_.unit() * 9e18), type);
        demoPlayer_->start();
    }
    active_ = true;
}

void DemoSession::switchToPlayer(bool relaunch) {
    demoPlayer_.reset();
    engine::log("demo game over: back to the player's profile");
    // The files move back to the player's directory before the scratch one is released, so nothing
    // still points into it.
    resetOnto(player_, player_.writableDirectory, player_.host);
    PictureLoader::setSettings(player_.pictures);
    scratch_.reset();  // the scratch profile goes, the player's store stays as it was
    active_ = false;
    // finish() stops here: the profile is back for the closing save, and no new game is needed.
    if (!relaunch) return;
    application_ = std::make_unique<GameApplication>(static_cast<unsigned>(random_.unit() * 4e9));
    backend_.launch(*application_, player_.framePixels);
}
