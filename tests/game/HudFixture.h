// HudFixture: a 640 x 960 headless screen in the 320 x 480 design frame, with the gem sheet
// loaded, the store and profile fresh in the rig's own directory, and an empty sound record:
// the stage for the game screen's counters, dialogs, themes and effects.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Layer.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/sound/SoundEngine.h"
#include "persistence/Player.h"
#include "presentation/KoMusicBox.h"
#include "support/HeadlessRig.h"

class HudFixture : public testing::Test {
protected:
    HudFixture() {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        rig.setDesignResolution(320, 480, engine::ResolutionPolicy::FixedWidth);
        engine::SpriteFrameCache::shared().addSpriteFramesWithFile("tiles_default.plist");
        screen = rig.runLayer<engine::Layer>();
        engine::SoundEngine::shared()->clearRecord();
        engine::clearLog();
    }

    /// How often `text` is in the sound engine's record ("effect Coin.mp3").
    static int sounds(const char* text) { return engine::SoundEngine::shared()->recordCount(text); }

    HeadlessRig rig{640, 960};  // resets the whole process before and after the test
    engine::Layer* screen = nullptr;
};
