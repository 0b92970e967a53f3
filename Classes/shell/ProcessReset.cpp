#include "shell/ProcessReset.h"

#include "common/KoMath.h"
#include "common/SharedInstance.h"
#include "engine/core/EngineReset.h"
#include "host/HostBridge.h"
#include "persistence/GameClock.h"
#include "shell/GameApplication.h"

void resetProcessState() {
    purgeSharedInstances();
    resetHostBridge();
    GameClock::useSystemTime();
    GameApplication::setProfileSaver(nullptr);
    KoMath::forgetRandomSeed();
    engine::resetEngine();
}
