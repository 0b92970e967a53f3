/*
 * Loads the start-up resources in small scheduled steps, so that frames can be drawn in between.
 * Each call of loadResources() unschedules itself, runs the step given by loadStep, moves the bar
 * and schedules the next call. The call after the last load changes the scene instead. The
 * following scene is held as a factory and built only then, when the gem sheet and sounds have
 * been requested.
 */
#include "shell/Loading.h"

#include <algorithm>

#include "common/KoString.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "presentation/KoMusicBox.h"
#include "shell/MainMenu.h"

namespace {

// The effects preloaded by steps 1 to 6; step 7 preloads the eight clear sounds.
const char* const kEffects[] = {"Select.mp3",    "tileDrop.mp3", "tileBomb1.mp3",
                                "tileBomb2.mp3", "Coin.mp3",     "clockTick.mp3"};
constexpr int kClearSounds = 8;

}  // namespace

engine::Scene* Loading::scene() {
    return sceneLeadingTo(nullptr);
}

engine::Scene* Loading::sceneLeadingTo(SceneFactory next) {
    engine::Scene* scene = engine::Scene::create();
    Loading* layer = engine::create<Loading>();
    // Set after init() has already run, which is early enough: init() only schedules the first
    // step, and next_ is read at the last one.
    layer->next_ = std::move(next);
    scene->addChild(layer);
    return scene;
}

bool Loading::init() {
    if (!LayerNoAd::init()) return false;
    loadStep = 0;
    setupBackground();
    schedule(&Loading::loadResources, kStepInterval);
    return true;
}

void Loading::setupBackground() {
    auto* label = engine::LabelBMFont::create("Loading...", "caption.fnt");
    label->setScale(0.6f);
    label->setPosition(160, 260);
    label->setColor({255, 80, 77});
    addChild(label, 2);

    loadingBar = engine::Sprite::create("mm_loadingBar.png");
    // Anchored at its left edge, so a growing x scale extends the bar to the right from x = 40.
    loadingBar->setAnchorPoint({0.0f, 0.5f});
    loadingBar->setPosition(40, 200);
    loadingBar->setScaleX(0.0f);
    loadingBar->setScaleY(0.5f);
    addChild(loadingBar);

    auto* frame = engine::Sprite::create("mm_loadingFrame.png");
    frame->setScale(0.5f);
    frame->setPosition(160, 200);
    addChild(frame);  // after the bar: drawn over it
}

void Loading::loadResources(float) {
    unschedule(&Loading::loadResources);
    const int32_t step = loadStep++;
    if (step >= kTotalResources) {
        engine::Director::shared()->replaceScene(next_ ? next_() : MainMenu::scene());
        return;
    }
    loadResource(step);
    updateProgressBar();
    schedule(&Loading::loadResources, kStepInterval);
}

void Loading::loadResource(int32_t step) {
    // Step 0 loads the sheet, steps 1 to 6 take kEffects[0] to kEffects[5], and step 7 takes
    // tileClear01.mp3 to tileClear08.mp3. A longer effects table moves the last step, so
    // kTotalResources must change with it.
    if (step == 0) {
        engine::SpriteFrameCache::shared().addSpriteFramesWithFile("tiles_default.plist");
    } else if (step <= int32_t(std::size(kEffects))) {
        KoMusicBox::sharedEngine()->preloadEffect(kEffects[step - 1]);
    } else {
        for (int n = 1; n <= kClearSounds; ++n) {
            KoMusicBox::sharedEngine()->preloadEffect(
                KoString::stringWithFormat("tileClear%02d.mp3", n));
        }
    }
}

void Loading::updateProgressBar() {
    const int32_t done = loadStep;
    if (done > kTotalResources) {
        engine::log(
            "Loading Scene: total resources loaded should be %d, pls update kTotalResources", done);
    }
    // loadStep was advanced before the load, so it counts finished steps: 1 gives a scale of
    // 0.0625 and 8 gives 0.5, the end value. The factor 0.125 is one eighth and belongs to
    // kTotalResources = 8.
    loadingBar->setScaleX(std::min(done * 0.125f * 0.5f, 0.5f));
}
