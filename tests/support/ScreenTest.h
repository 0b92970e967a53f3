// ScreenTest: the fixture and the player's hands for the game's screens on the headless rig. A
// test launches the game on a scratch profile in the rig's own directory, presses buttons where
// they are drawn (then waits out KoMenu's handler delay), and reads the running screen, the
// pictures its sprites show and the profile.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/controls/ItemLookup.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "shell/GameApplication.h"
#include "support/HeadlessRig.h"

using engine::drawnCentre;
using engine::showsPicture;

/// The log ring's lines about a missing resource or a malformed file.
std::vector<std::string> resourceFaults();

class ScreenTest : public testing::Test {
protected:
    explicit ScreenTest(int widthPx = 640, int heightPx = 960) : rig(widthPx, heightPx) {}
    /// Headless sound; the rig has reset the process and given it a scratch directory, where
    /// the store and the profile are made on first use. The game is not launched yet.
    void SetUp() override;

    /// Launches the game and steps until the main menu runs; answers the frames stepped
    /// (-1 when it never came).
    int launchToMainMenu();
    /// Touches `item` at its drawn centre and steps through KoMenu's handler delay.
    void press(const engine::Node* item);
    /// Drags from `from` to `to` (window units) in `moves` moves, one frame each, then lifts.
    void drag(engine::Point from, engine::Point to, int moves = 10);
    /// Drops the shared instances (profile, tracker, tables...) so the next use reads afresh.
    static void forgetSingletons();

    /// The layer of type T that is a direct child of the running scene, or null.
    template <class T>
    T* runningScreen() {
        engine::Scene* scene = rig.runningScene();
        if (!scene) return nullptr;
        for (engine::Node* child : scene->children()) {
            if (auto* screen = dynamic_cast<T*>(child)) return screen;
        }
        return nullptr;
    }

    HeadlessRig rig;
    GameApplication app;
};
