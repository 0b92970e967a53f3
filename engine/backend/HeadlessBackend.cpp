/*
 * Drives the shared frame loop without a window, drawing into a memory surface. Each step polls
 * the controllers and runs one frame; the director's draw hook leads to drawFrame, which draws
 * only when configured to, while screenshot draws regardless of that setting.
 */
#include "engine/backend/HeadlessBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

HeadlessBackend::HeadlessBackend(const HeadlessConfig& config) : config_(config) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);  // before any SDL audio starts; a choice made stays
    surface_ = SDL_CreateRGBSurfaceWithFormat(
        0, std::max(config.widthPx, 1), std::max(config.heightPx, 1), 32, SDL_PIXELFORMAT_ARGB8888);
    sdl_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
    // With sdl_ null the frames still run, but draw does nothing and screenshot answers empty
    // pixels.
    if (!sdl_) log("cannot create the headless canvas: %s", SDL_GetError());
    renderer_ = std::make_unique<Renderer>(sdl_, config.widthPx, config.heightPx);
    Director::shared()->setDrawHook([this](Scene* scene) { drawFrame(scene); });
    if (config.listensToControllers) input_.openControllers();
}

HeadlessBackend::~HeadlessBackend() {
    // The hook captures this object, so it is removed first. The rest goes from user to used: the
    // Renderer, SDL's renderer, then the surface it draws into.
    Director::shared()->setDrawHook(nullptr);
    renderer_.reset();
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (surface_) SDL_FreeSurface(surface_);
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
    // Polled before runFrame takes the queue, so a controller's press is handled in this same
    // frame.
    input_.pollControllers(Director::shared()->inputQueue());
    runFrame(dt);
}

void HeadlessBackend::stepFrames(int frames) {
    for (int i = 0; i < frames && !Director::shared()->hasEnded(); ++i) step();
}

void HeadlessBackend::drawFrame(Scene* scene) {
    if (config_.drawEveryFrame) draw(scene);
}

void HeadlessBackend::draw(Scene* scene) {
    if (!sdl_) return;
    renderer_->setViewTransform(designToCanvasTransform());
    renderer_->drawScene(scene);
}

Pixels HeadlessBackend::screenshot() {
    draw(Director::shared()->runningScene());
    return sdl_ ? renderer_->readPixels() : Pixels{};
}

bool HeadlessBackend::saveScreenshot(const std::string& path) {
    return screenshot().savePng(path);
}

}  // namespace engine
