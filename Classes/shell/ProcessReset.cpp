/*
 * Takes the process-wide state down in a fixed order, picture downloads first and the engine last,
 * so that the shared instances and hooks are dropped before the engine itself is reset.
 */
#include "shell/ProcessReset.h"

#include "common/KoMath.h"
#include "common/SharedInstance.h"
#include "engine/core/EngineReset.h"
#include "host/HostBridge.h"
#include "persistence/GameClock.h"
#include "shell/GameApplication.h"
#include "social/PictureLoader.h"

void resetProcessState() {
    PictureLoader::shutDown();  // first: no download worker outlives what it logs to
    PictureLoader::setSettings(PictureSettings{});
    purgeSharedInstances();
    resetHostBridge();
    GameClock::useSystemTime();
    GameApplication::setProfileSaver(nullptr);
    GameApplication::setDemoStarter(nullptr);
    KoMath::forgetRandomSeed();
    engine::resetEngine();
}
