// Director: the one object that runs the game. It owns the scheduler, the action manager and the
// input dispatchers, maps the window's pixels onto a design resolution, and keeps the stack of
// scenes. A backend calls beginFrame() before the frame's input, then mainLoop(dt); anything
// scheduled or started during a frame (from input, actions, updates or a scene's enter) first
// runs on the next. Scene changes asked for during a frame happen after that frame's updates,
// before it is drawn.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/actions/ActionManager.h"
#include "engine/core/Geometry.h"
#include "engine/core/InputQueue.h"
#include "engine/core/Scheduler.h"
#include "engine/core/TouchDispatcher.h"

namespace engine {

class Scene;

/// How the design resolution fits a window of another shape.
enum class ResolutionPolicy : int32_t {
    FixedWidth = 0,   // the design width fills the window; the height follows its aspect
    FixedHeight = 1,  // the design height fills the window; the width follows its aspect
};

class Director {
public:
    /// The director; created on first use, never destroyed.
    static Director* shared();

    // --- Window and design resolution ---------------------------------------------------------
    /// The window's size in pixels (the backend sets it before launch).
    void setFramePixelSize(Size pixels);
    Size framePixelSize() const { return framePixels_; }
    /// Fits a design resolution into the window: the fitted side rounds up to whole units.
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    /// The design resolution asked for.
    Size designResolutionSize() const { return designSize_; }
    /// The window in design units.
    Size winSize() const { return winSize_; }
    /// Pixels per design unit (the same on both axes).
    float viewScale() const { return viewScale_; }
    /// The window area (pixels, top-left origin) the design frame is drawn into, centred.
    Rect viewportPixels() const { return viewport_; }
    /// Design units (lower-left origin) to window pixels (top-left origin).
    AffineTransform designToPixelTransform() const;
    /// A window pixel point (top-left origin) in design units (lower-left origin).
    Point convertToGL(Point windowPixel) const;
    /// A design point in window pixels (top-left origin).
    Point convertToUI(Point design) const;
    float contentScaleFactor() const { return contentScaleFactor_; }
    void setContentScaleFactor(float factor) { contentScaleFactor_ = factor; }
    /// Whether frame statistics are asked for (the game turns them off; none are drawn).
    bool isDisplayStats() const { return displayStats_; }
    void setDisplayStats(bool show) { displayStats_ = show; }

    // --- Timing -------------------------------------------------------------------------------
    /// Seconds per frame the backend aims for.
    double animationInterval() const { return animationInterval_; }
    void setAnimationInterval(double seconds);
    /// Stops the frame loop: mainLoop runs no frames until startAnimation.
    void stopAnimation() { animating_ = false; }
    /// Restarts the frame loop.
    void startAnimation();
    bool isAnimating() const { return animating_; }
    /// Frames drawn so far.
    uint64_t frameCount() const { return frames_; }
    /// How long a window may sleep until the next frame has work: 0 while anything runs every
    /// frame (an update, an action, a finger down, a scene change), the time to the next
    /// interval selector otherwise, infinity when nothing at all is scheduled.
    double secondsUntilWork() const;
    /// Tells the director that `seconds` passed without a frame (interval selectors keep
    /// their times; nothing else had work).
    void addIdleTime(double seconds) {
        scheduler_.addIdleTime(seconds);
        secondsSinceInput_ += seconds;
    }
    /// Seconds the frames have run (and the loop slept) since the last input from a device
    /// (mouse, keys, a pad): an attract mode waits for it.
    double secondsSinceInput() const { return secondsSinceInput_; }
    /// The backend's note that a device's input came.
    void noteInput() { secondsSinceInput_ = 0.0; }

    // --- Scenes -------------------------------------------------------------------------------
    /// Runs the first scene (it enters at the next frame) and starts the loop.
    void runWithScene(Scene* scene);
    /// Replaces the running scene (which is exited and cleaned up) at the next frame.
    void replaceScene(Scene* scene);
    /// Covers the running scene with `scene`; the covered one exits but is kept.
    void pushScene(Scene* scene);
    /// Goes back to the scene below; with none below, ends the director.
    void popScene();
    /// Ends the run at the next frame: every scene exits and is released, the loop stops.
    void end();
    /// True once end() has been carried out.
    bool hasEnded() const { return ended_; }
    /// The scene on screen (null before the first frame).
    Scene* runningScene() const { return runningScene_.get(); }
    /// Number of scenes on the stack (the running one included).
    std::size_t sceneStackSize() const { return stack_.size(); }

    // --- Frame --------------------------------------------------------------------------------
    /// Opens a frame (mainLoop does so too when the backend has not): what input handlers,
    /// actions and updates schedule from now on first runs on the next frame.
    void beginFrame();
    /// One frame as the backend drives it: carries out end(), or else drawScene(dt) when
    /// animating; the pool is drained either way, and the frame ends.
    void mainLoop(float dt);
    /// Updates actions and the scheduler by dt, switches scenes, draws, drains the pool.
    void drawScene(float dt);
    /// Sets what draws a frame (the backend's renderer); called with the running scene.
    void setDrawHook(std::function<void(Scene*)> hook) { drawHook_ = std::move(hook); }
    /// What draws a frame now (kept across a reset by whoever resets the game under a window).
    const std::function<void(Scene*)>& drawHook() const { return drawHook_; }

    // --- Services -----------------------------------------------------------------------------
    Scheduler& scheduler() { return scheduler_; }
    ActionManager& actionManager() { return actionManager_; }
    TouchDispatcher& touchDispatcher() { return touchDispatcher_; }
    KeypadDispatcher& keypadDispatcher() { return keypadDispatcher_; }
    /// The input for the next frame (the backend hands it to the dispatchers).
    InputQueue& inputQueue() { return inputQueue_; }

    /// Back to the state of a fresh start (tests): scenes released, everything unscheduled.
    void reset();

private:
    Director() = default;
    void setNextScene();
    void purge();
    void releaseScenes();

    Scheduler scheduler_;
    ActionManager actionManager_;
    TouchDispatcher touchDispatcher_;
    KeypadDispatcher keypadDispatcher_;
    InputQueue inputQueue_;
    std::function<void(Scene*)> drawHook_;

    std::vector<RefPtr<Scene>> stack_;  // back() is the scene running or about to run
    RefPtr<Scene> runningScene_;
    Scene* nextScene_ = nullptr;
    bool cleanupOnSwitch_ = false;  // a replaced or popped scene is cleaned up when it goes

    Size framePixels_{320, 480};
    Size designSize_{320, 480};
    Size winSize_{320, 480};
    Rect viewport_{0, 0, 320, 480};
    float viewScale_ = 1.0f;
    float contentScaleFactor_ = 1.0f;
    ResolutionPolicy policy_ = ResolutionPolicy::FixedWidth;
    bool designSet_ = false;
    double animationInterval_ = 1.0 / 60.0;
    uint64_t frames_ = 0;
    double secondsSinceInput_ = 0.0;
    bool animating_ = false;
    bool purgePending_ = false;
    bool ended_ = false;
    bool displayStats_ = false;
};

}  // namespace engine
