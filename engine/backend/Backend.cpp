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

void Backend::queueTouch(TouchPhase phase, int id, Point windowPixel) {
    queue_.push_back({false, phase, id, windowPixel});
}

void Backend::queueBackKey() {
    queue_.push_back({true, TouchPhase::Began, 0, {}});
}

void Backend::dispatchInput() {
    Director& director = *Director::shared();
    director.beginFrame();  // what the input schedules first runs on the next frame
    handling_.swap(queue_);
    for (const InputEvent& event : handling_) {
        if (event.backKey) {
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
    if (application_) application_->applicationDidEnterBackground();
}

void Backend::enterForeground() {
    if (!inBackground_) return;
    inBackground_ = false;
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
