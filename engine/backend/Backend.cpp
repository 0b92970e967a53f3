/*
 * Hands queued input to the director's dispatchers and then advances the director, once per
 * runFrame. The queue functions only store events; dispatchInput takes the waiting batch and
 * dispatch routes each event by its kind. Launch comes first, since it stores the application that
 * the life-cycle calls notify, and inBackground_ keeps those calls from raising the same event
 * twice.
 */
#include "engine/backend/Backend.h"

#include <optional>

#include "engine/controls/FocusRing.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"

namespace engine {

namespace {
// The finger a key press of the focus ring uses: apart from the mouse's and the test fingers.
constexpr int kKeyPressTouchId = 9;
}  // namespace

// The window size is set before the application is told of its launch, so its start-up code can
// read it. The application is kept by pointer and not owned, so it must outlive the later
// life-cycle calls.
bool Backend::launch(Application& application, Size pixels) {
    application_ = &application;
    inBackground_ = false;
    Director::shared()->setFramePixelSize(pixels);
    return application.applicationDidFinishLaunching();
}

void Backend::queue(const InputEvent& event) {
    Director::shared()->inputQueue().push(event);
}

void Backend::queueTouch(TouchPhase phase, int id, Point windowPixel, InputOrigin origin) {
    Director::shared()->inputQueue().pushTouch(phase, id, windowPixel, origin);
}

void Backend::queueBackKey(InputOrigin origin) {
    // Only the kind and origin matter for a back key; the phase, finger, point and navigation key
    // merely fill the event.
    queue({InputKind::BackKey, TouchPhase::Began, 0, {}, origin, NavigationKey::Up});
}

void Backend::queueNavigation(NavigationKey key) {
    queue({InputKind::Navigation, TouchPhase::Began, 0, {}, InputOrigin::Device, key});
}

void Backend::queueControllerLost() {
    queue({InputKind::ControllerLost,
           TouchPhase::Began,
           0,
           {},
           InputOrigin::Device,
           NavigationKey::Up});
}

void Backend::runFrame(float dt) {
    if (observer_) observer_->frameStarting();
    if (beforeInput_) beforeInput_();
    dispatchInput();
    // Asked after the input is handed out, so the answer can depend on this frame's events;
    // frameEnded later gets the same answered dt.
    if (observer_) dt = observer_->frameSeconds(dt);
    Director::shared()->mainLoop(dt);
    FocusRing::shared().refresh();
    if (observer_) observer_->frameEnded(dt);
}

void Backend::dispatchInput() {
    Director& director = *Director::shared();
    director.beginFrame();  // what the input schedules first runs on the next frame
    // Events that handlers queue from here on land in the queue, not in the list being walked, so
    // they wait for the next frame.
    director.inputQueue().takeAll(handling_);
    for (const InputEvent& event : handling_) {
        if (observer_) observer_->inputDispatched(event);
        if (event.origin == InputOrigin::Device) director.noteInput();
        dispatch(event);
    }
    handling_.clear();
}

void Backend::dispatch(const InputEvent& event) {
    Director& director = *Director::shared();
    FocusRing& focus = FocusRing::shared();
    switch (event.kind) {
        case InputKind::BackKey:
            director.keypadDispatcher().dispatchBackClicked();
            return;
        case InputKind::Navigation:
            focus.keysUsed();
            if (director.keypadDispatcher().dispatchNavigation(event.key)) return;
            if (std::optional<Point> press = focus.navigate(event.key)) {
                // The focused button is pressed as a finger would: down and up at its centre.
                const Point pixel = director.convertToUI(*press);
                // Marked Derived so that the press counts neither as device input nor as use of
                // the pointer. A select key handled in frame 10 queues both touches, which are
                // dispatched in frame 11.
                queueTouch(TouchPhase::Began, kKeyPressTouchId, pixel, InputOrigin::Derived);
                queueTouch(TouchPhase::Ended, kKeyPressTouchId, pixel, InputOrigin::Derived);
            }
            return;
        case InputKind::ControllerLost:
            if (application_) application_->applicationControllerLost();
            return;
        case InputKind::Touch:
            break;
    }
    if (event.origin == InputOrigin::Device) focus.pointerUsed();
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

void Backend::creditIdleTime(double seconds) {
    if (observer_) observer_->idleCredited(seconds);
    Director::shared()->addIdleTime(seconds);
}

void Backend::enterBackground() {
    // One loss may be reported twice, as focus lost and then minimised; the second report changes
    // nothing.
    if (inBackground_) return;
    inBackground_ = true;
    // Input still waiting is dropped as well as the touches under way: a queued Began would
    // otherwise start a new touch in a later frame, after the cancelling.
    Director::shared()->inputQueue().clear();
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
    willClose();
    enterBackground();
    Director& director = *Director::shared();
    if (!director.hasEnded()) {
        if (application_) application_->applicationWillTerminate();
        director.end();
        // A last turn of the loop, with no time passing, carries out the end() just asked for.
        director.mainLoop(0.0f);
    }
}

}  // namespace engine
