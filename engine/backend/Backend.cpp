#include "engine/backend/Backend.h"

#include "engine/core/Application.h"
#include "engine/core/Director.h"

namespace engine {

bool Backend::launch(Application& application, Size pixels) {
    application_ = &application;
    inBackground_ = false;
    Director::shared()->setFramePixelSize(pixels);
    return application.applicationDidFinishLaunching();
}

void Backend::queue(const InputEvent& event) {
    queue_.push_back(event);
}

void Backend::queueTouch(TouchPhase phase, int id, Point windowPixel, InputOrigin origin) {
    queue_.push_back({InputKind::Touch, phase, id, windowPixel, origin});
}

void Backend::queueBackKey(InputOrigin origin) {
    queue_.push_back({InputKind::BackKey, TouchPhase::Began, 0, {}, origin});
}

void Backend::runFrame(float dt) {
    if (observer_) observer_->frameStarting();
    dispatchInput();
    if (observer_) dt = observer_->frameSeconds(dt);
    Director::shared()->mainLoop(dt);
    if (observer_) observer_->frameEnded(dt);
}

void Backend::dispatchInput() {
    Director& director = *Director::shared();
    director.beginFrame();  // what the input schedules first runs on the next frame
    handling_.swap(queue_);
    for (const InputEvent& event : handling_) {
        if (observer_) observer_->inputDispatched(event);
        if (event.kind == InputKind::BackKey) {
            director.keypadDispatcher().dispatchBackClicked();
            continue;
        }
        TouchDispatcher& touches = director.touchDispatcher();
        const Point at = director.convertToGL(event.pixel);
        switch (event.phase) {
            case TouchPhase::Began:
                touches.touchBegan(event.id, at);
                break;
            case TouchPhase::Moved:
                touches.touchMoved(event.id, at);
                break;
            case TouchPhase::Ended:
                touches.touchEnded(event.id, at);
                break;
            case TouchPhase::Cancelled:
                touches.touchCancelled(event.id, at);
                break;
        }
    }
    handling_.clear();
}

void Backend::enterBackground() {
    if (inBackground_) return;
    inBackground_ = true;
    queue_.clear();
    Director::shared()->touchDispatcher().cancelAllTouches();
    if (observer_) observer_->focusChanged(false);
    if (application_) application_->applicationDidEnterBackground();
}

void Backend::enterForeground() {
    if (!inBackground_) return;
    inBackground_ = false;
    if (observer_) observer_->focusChanged(true);
    if (application_) application_->applicationWillEnterForeground();
}

void Backend::close() {
    enterBackground();
    Director& director = *Director::shared();
    if (!director.hasEnded()) {
        if (application_) application_->applicationWillTerminate();
        director.end();
        director.mainLoop(0.0f);
    }
}

}  // namespace engine
