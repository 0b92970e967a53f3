/*
 * Launches the game on the rig, works its controls by touch and picks resource errors out of the
 * engine's log. The steps build on each other: launchToMainMenu() has to succeed before a test can
 * press anything, and press() returns only after the button's handler has had time to run.
 */
#include "support/ScreenTest.h"

#include <cstdlib>

#include "common/SharedInstance.h"
#include "engine/core/Log.h"
#include "presentation/KoMenu.h"
#include "shell/MainMenu.h"

std::vector<std::string> resourceFaults() {
    // The engine's fixed lines for resources it cannot find or read.
    static const char* const kFaults[] = {"missing resource", "missing sprite frame",
                                          "malformed",        "cannot decode",
                                          "cannot open font", "sprite sheet"};
    std::vector<std::string> faults;
    for (const std::string& line : engine::logLines()) {
        for (const char* fault : kFaults) {
            // One match is enough, so a line containing several of these phrases is listed once.
            if (line.find(fault) != std::string::npos) {
                faults.push_back(line);
                break;
            }
        }
    }
    return faults;
}

void ScreenTest::forgetSingletons() {
    purgeSharedInstances();
}

void ScreenTest::SetUp() {
    // The final 0 keeps a driver already set in the environment.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
}

int ScreenTest::launchToMainMenu() {
    if (!rig.launch(app)) return -1;
    for (int frame = 1; frame < 600; ++frame) {
        // Checked before stepping, so a menu already running after launch returns 1.
        if (runningScreen<MainMenu>()) return frame;
        rig.step();
    }
    return -1;
}

void ScreenTest::press(const engine::Node* item) {
    rig.tap(drawnCentre(item));
    rig.stepSeconds(KoMenu::kHandlerDelay);
    rig.step();  // a scene change asked for by the handler takes effect
}

void ScreenTest::drag(engine::Point from, engine::Point to, int moves) {
    rig.touchDown(from);
    for (int i = 1; i <= moves; ++i) {
        // Runs from 1/moves to 1, so the last move lands on `to` before the finger lifts there.
        const float t = float(i) / float(moves);
        rig.touchMove({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
    }
    rig.touchUp(to);
}
