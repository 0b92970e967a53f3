#include "engine/backend/HeadlessBackend.h"

#include "engine/core/Director.h"

namespace engine {

HeadlessBackend::HeadlessBackend(const HeadlessConfig& config) : config_(config) {
    Director::shared()->setDrawHook([this](Scene* scene) { drawFrame(scene); });
}

HeadlessBackend::~HeadlessBackend() {
    Director::shared()->setDrawHook(nullptr);
}

bool HeadlessBackend::launch(Application& application) {
    return Backend::launch(application, pixelSize());
}

Size HeadlessBackend::pixelSize() const {
    return {static_cast<float>(config_.widthPx), static_cast<float>(config_.heightPx)};
}

void HeadlessBackend::step() {
    step(config_.frameSeconds);
}

void HeadlessBackend::step(float dt) {
    dispatchInput();
    Director::shared()->mainLoop(dt);
}

void HeadlessBackend::stepFrames(int frames) {
    for (int i = 0; i < frames && !Director::shared()->hasEnded(); ++i) step();
}

void HeadlessBackend::drawFrame(Scene*) {}

}  // namespace engine
