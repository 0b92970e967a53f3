/*
 * Scene changes are requests: the scene methods edit stack_ and note nextScene_, and end() sets
 * purgePending_, while the switch or teardown waits for the frame code, so a scene can ask for its
 * own removal from its own callbacks. mainLoop brackets each frame with the scheduler's and action
 * manager's beginFrame and endFrame. stack_ and runningScene_ hold references; nextScene_ is a
 * bare pointer that relies on the stack's. The window part derives winSize_, viewScale_ and
 * viewport_ together, and the coordinate conversions read those three.
 */
#include "engine/core/Director.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

namespace {
// The fitted side rounds up to whole design units; this keeps an exact fit from rounding up.
constexpr double kFitTolerance = 1e-4;
}  // namespace

Director* Director::shared() {
    static Director* director = new Director;  // outlives every node freed at exit
    return director;
}

// --- Window and design resolution -------------------------------------------------------------

void Director::setFramePixelSize(Size pixels) {
    framePixels_ = pixels;
    if (designSet_) {
        // A new window size refits the design resolution last asked for, so scale, viewport and
        // winSize_ stay consistent.
        setDesignResolutionSize(designSize_.width, designSize_.height, policy_);
    } else {
        winSize_ = pixels;
        viewport_ = Rect({0, 0}, pixels);
        viewScale_ = 1.0f;
    }
}

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    // Rejecting sizes of zero or less keeps the divisions below valid and leaves the previous fit
    // in force.
    if (width <= 0 || height <= 0 || framePixels_.width <= 0 || framePixels_.height <= 0) {
        log("Director: design resolution %gx%g on a %gx%g window ignored", width, height,
            framePixels_.width, framePixels_.height);
        return;
    }
    designSize_ = {width, height};
    policy_ = policy;
    designSet_ = true;
    const double pw = framePixels_.width, ph = framePixels_.height;
    double scale, w = width, h = height;
    if (policy == ResolutionPolicy::FixedWidth) {
        scale = pw / width;
        // Design width 320 on a 750x1334 window gives scale 2.34375 and height 1334 / 2.34375 =
        // 569.17, rounded up to 570. The viewport is then 1335.94 pixels high and starts at y
        // -0.97, so it overhangs the window slightly instead of leaving a gap.
        h = std::ceil(ph / scale - kFitTolerance);
    } else {
        scale = ph / height;
        w = std::ceil(pw / scale - kFitTolerance);
    }
    winSize_ = {static_cast<float>(w), static_cast<float>(h)};
    viewScale_ = static_cast<float>(scale);
    const double vw = w * scale, vh = h * scale;
    viewport_ = Rect(static_cast<float>((pw - vw) / 2), static_cast<float>((ph - vh) / 2),
                     static_cast<float>(vw), static_cast<float>(vh));
}

// The negative y scale turns the axis over: design y 0 lands on the viewport's bottom edge and y
// winSize_.height on its top. convertToGL is the inverse.
AffineTransform Director::designToPixelTransform() const {
    return {viewScale_,
            0.0f,
            0.0f,
            -viewScale_,
            viewport_.origin.x,
            viewport_.origin.y + winSize_.height * viewScale_};
}

Point Director::convertToGL(Point windowPixel) const {
    const float x = (windowPixel.x - viewport_.origin.x) / viewScale_;
    const float y = (windowPixel.y - viewport_.origin.y) / viewScale_;
    return {x, winSize_.height - y};
}

Point Director::convertToUI(Point design) const {
    return designToPixelTransform().apply(design);
}

// --- Timing -----------------------------------------------------------------------------------

void Director::setAnimationInterval(double seconds) {
    if (seconds > 0) animationInterval_ = seconds;
}

double Director::secondsUntilWork() const {
    // These need a frame right away; otherwise the scheduler alone decides how long the wait may
    // be.
    if (purgePending_ || nextScene_ || actionManager_.hasStepping() ||
        touchDispatcher_.activeTouchCount() > 0) {
        return 0.0;
    }
    return scheduler_.secondsUntilNextCall();
}

void Director::startAnimation() {
    if (!ended_) animating_ = true;
}

// --- Scenes -----------------------------------------------------------------------------------

void Director::runWithScene(Scene* scene) {
    if (!scene) return;
    if (!stack_.empty()) {
        log("Director: runWithScene while a scene runs; replacing it");
        replaceScene(scene);
        return;
    }
    // Must be cleared before startAnimation, which does nothing once the director has ended.
    ended_ = false;
    pushScene(scene);
    startAnimation();
}

void Director::replaceScene(Scene* scene) {
    if (!scene) return;
    if (stack_.empty()) {
        runWithScene(scene);
        return;
    }
    stack_.back() = scene;  // a running scene is still held by runningScene_
    nextScene_ = scene;
}

void Director::pushScene(Scene* scene) {
    if (!scene) return;
    stack_.emplace_back(scene);
    nextScene_ = scene;
}

// The last scene is not popped here: it stays on the stack until the purge exits and cleans it up.
void Director::popScene() {
    if (stack_.size() <= 1) {
        end();
        return;
    }
    stack_.pop_back();
    nextScene_ = stack_.back().get();
}

void Director::end() {
    purgePending_ = true;
}

void Director::setNextScene() {
    Scene* next = nextScene_;
    nextScene_ = nullptr;
    // A push undone by a pop within the same frame ends up here, and the running scene gets no
    // exit or enter.
    if (next == runningScene_.get()) return;
    // The move empties runningScene_ but keeps the old scene alive through its exit and cleanup,
    // even if the stack has already let it go.
    if (RefPtr<Scene> old = std::move(runningScene_)) {
        old->onExit();
        // A scene still on the stack was covered and comes back later; any other is done.
        auto isOld = [&old](const RefPtr<Scene>& held) { return held.get() == old.get(); };
        if (std::none_of(stack_.begin(), stack_.end(), isOld)) old->cleanup();
    }
    runningScene_ = next;
    runningScene_->onEnter();
    runningScene_->onEnterTransitionDidFinish();
}

void Director::releaseScenes() {
    nextScene_ = nullptr;
    RefPtr<Scene> running = std::move(runningScene_);
    if (running) {
        running->onExit();
        running->cleanup();
    }
    std::vector<RefPtr<Scene>> stack;
    // The stack is emptied before any cleanup runs, so code called from there sees no scenes left.
    stack.swap(stack_);
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {  // the top first; the running last
        // The running scene was cleaned up above, so it is skipped here; its last reference from
        // this function goes on return.
        if (it->get() != running.get()) (*it)->cleanup();
        *it = nullptr;
    }
}

void Director::purge() {
    purgePending_ = false;
    // Touches are cancelled while the scenes still exist, so their targets can still be told.
    touchDispatcher_.cancelAllTouches();
    releaseScenes();
    stopAnimation();
    ended_ = true;
    // Drained last, to free what the exits and cleanups autoreleased.
    AutoreleasePool::shared().drain();
}

// --- Frame ------------------------------------------------------------------------------------

void Director::beginFrame() {
    scheduler_.beginFrame();
    actionManager_.beginFrame();
}

void Director::mainLoop(float dt) {
    secondsSinceInput_ += dt;
    beginFrame();
    if (purgePending_) {
        purge();
    } else if (animating_) {
        drawScene(dt);
    } else {
        AutoreleasePool::shared().drain();  // input handled while stopped may have made objects
    }
    scheduler_.endFrame();
    actionManager_.endFrame();
}

void Director::drawScene(float dt) {
    actionManager_.update(dt);
    scheduler_.update(dt);
    // Switching after the updates means a scene replaced by an action or update in this frame is
    // never drawn again, and the new one is drawn at once.
    if (nextScene_) setNextScene();
    if (drawHook_) drawHook_(runningScene_.get());
    ++frames_;
    AutoreleasePool::shared().drain();
}

void Director::reset() {
    // Works immediately, unlike end(), so it belongs outside a running frame. Scenes go first,
    // while the scheduler, actions and dispatchers their exits may use are still filled.
    releaseScenes();
    AutoreleasePool::shared().drain();
    actionManager_.removeAllActions();
    scheduler_.unscheduleAll();
    touchDispatcher_.cancelAllTouches();
    touchDispatcher_.removeAllDelegates();
    keypadDispatcher_.removeAllDelegates();
    inputQueue_.clear();
    secondsSinceInput_ = 0.0;
    drawHook_ = nullptr;
    framePixels_ = designSize_ = winSize_ = {320, 480};
    viewport_ = {0, 0, 320, 480};
    viewScale_ = contentScaleFactor_ = 1.0f;
    policy_ = ResolutionPolicy::FixedWidth;
    designSet_ = false;
    animationInterval_ = 1.0 / 60.0;
    frames_ = 0;
    animating_ = purgePending_ = ended_ = displayStats_ = false;
}

}  // namespace engine
