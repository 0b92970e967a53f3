/*
 * Wraps the headless backend so that each scene change or input call is followed by a frame in
 * which the engine handles it. The constructor resets the process, then sets the directories and
 * the frame size; the destructor resets it again for the next test. Touches arrive in design units
 * and are converted to window pixels on the way to the backend.
 */
#include "HeadlessRig.h"

#include "engine/files/FileUtils.h"
#include "shell/ProcessReset.h"

// The comma expression makes the reset happen before backend_ is constructed; dataDir_ is declared
// earlier and so already exists.
HeadlessRig::HeadlessRig(int widthPx, int heightPx)
    : backend_((resetProcessState(), engine::HeadlessConfig{widthPx, heightPx})) {
    if (!dataDir_.path().empty()) engine::FileUtils::shared().setWritableDirectory(dataDir_.path());
    engine::FileUtils::shared().setResourceDirectory(LUMORA_RESOURCE_DIR);  // the built pack
    director().setFramePixelSize(backend_.pixelSize());
}

HeadlessRig::~HeadlessRig() {
    // Runs before the members are destroyed, so backend_ and the temporary directory still exist
    // during the reset.
    resetProcessState();
}

void HeadlessRig::setDesignResolution(float width, float height, engine::ResolutionPolicy policy) {
    director().setDesignResolutionSize(width, height, policy);
}

bool HeadlessRig::launch(engine::Application& application) {
    const bool launched = backend_.launch(application);
    step();
    return launched;
}

engine::Scene* HeadlessRig::runScene(engine::Scene* scene) {
    if (director().runningScene() || director().sceneStackSize() > 0) {
        director().replaceScene(scene);
    } else {
        director().runWithScene(scene);
    }
    step();
    return scene;
}

void HeadlessRig::step(int frames) {
    for (int i = 0; i < frames; ++i) backend_.step();
}

void HeadlessRig::stepSeconds(float seconds) {
    float passed = 0.0f;
    // The small tolerance absorbs float rounding: three frames of 1/60 s should satisfy 0.05 s
    // even if their sum falls a hair short.
    while (passed + 1e-6f < seconds) {
        backend_.step();
        passed += backend_.frameSeconds();
    }
}

engine::Point HeadlessRig::toPixels(engine::Point design) const {
    return engine::Director::shared()->convertToUI(design);
}

void HeadlessRig::touchDown(engine::Point design, int id) {
    backend_.touchDown(toPixels(design), id);
    step();
}

void HeadlessRig::touchMove(engine::Point design, int id) {
    backend_.touchMove(toPixels(design), id);
    step();
}

void HeadlessRig::touchUp(engine::Point design, int id) {
    backend_.touchUp(toPixels(design), id);
    step();
}

void HeadlessRig::tap(engine::Point design, int id) {
    // touchDown steps a frame itself, so press and release land in different frames.
    touchDown(design, id);
    touchUp(design, id);
}

void HeadlessRig::tapNode(const engine::Node* node, int id) {
    const engine::Size size = node->contentSize();
    tap(node->convertToWorldSpace({size.width * 0.5f, size.height * 0.5f}), id);
}

void HeadlessRig::pressBack() {
    backend_.pressBack();
    step();
}
