/*
 * Checks the director: fitting the design size to the window, converting between pixels and design
 * units, changing scenes, and deciding when frames are needed. Scene changes are requested first
 * and take effect during a stepped frame, so the tests step before they look at the result. Scenes
 * that log their life cycle show the exact order of enter, exit, cleanup and release.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "support/HeadlessRig.h"

using engine::Point;
using engine::ResolutionPolicy;

namespace {

// A window in pixels and the design size expected from fitting 320 x 480 to it. The policy names
// the side that keeps its design length; the other follows from the window's proportions.
struct ResolutionCase {
    int widthPx, heightPx;
    ResolutionPolicy policy;
    float winWidth, winHeight;
};

const ResolutionCase kResolutions[] = {
    {1080, 1920, ResolutionPolicy::FixedWidth, 320, 569},   // 568.9 rounds up
    {1536, 2048, ResolutionPolicy::FixedHeight, 360, 480},  // exactly 360
    {640, 960, ResolutionPolicy::FixedHeight, 320, 480},    // the design proportions
    {640, 960, ResolutionPolicy::FixedWidth, 320, 480},
    {320, 480, ResolutionPolicy::FixedWidth, 320, 480},
};

// With a fixed width, 1080 / 320 = 3.375 pixels per unit and 1920 / 3.375 = 568.9, so the height
// becomes 569. With a fixed height, 2048 pixels over 480 units make 1536 pixels exactly 360 units,
// and nothing is rounded.
TEST(Director, DesignResolutionRoundsTheFittedSideUp) {
    for (const auto& c : kResolutions) {
        SCOPED_TRACE(testing::Message() << c.widthPx << "x" << c.heightPx);
        HeadlessRig rig(c.widthPx, c.heightPx);
        rig.setDesignResolution(320, 480, c.policy);
        EXPECT_EQ(rig.director().winSize(), (engine::Size{c.winWidth, c.winHeight}));
        EXPECT_EQ(rig.director().framePixelSize(),
                  (engine::Size{float(c.widthPx), float(c.heightPx)}));
    }
}

struct TouchCase {
    int widthPx, heightPx;
    ResolutionPolicy policy;
    Point pixel, design;
};

// Pixels count down from the top and design units up from the bottom. At 2 pixels per unit, pixel
// (20, 900) is 10 units from the left and (960 - 900) / 2 = 30 from the bottom.
const TouchCase kTouches[] = {
    {640, 960, ResolutionPolicy::FixedWidth, {0, 0}, {0, 480}},  // top-left pixel
    {640, 960, ResolutionPolicy::FixedWidth, {640, 960}, {320, 0}},
    {640, 960, ResolutionPolicy::FixedWidth, {20, 900}, {10, 30}},
    // 3.375 pixels per unit; the 569-unit frame overhangs the window by 0.1875 px each side.
    {1080, 1920, ResolutionPolicy::FixedWidth, {33.75f, 1920.1875f - 101.25f}, {10, 30}},
    {1536, 2048, ResolutionPolicy::FixedHeight, {768, 1024}, {180, 240}},
};

TEST(Director, TouchLocationsConvertFromWindowPixels) {
    for (const auto& c : kTouches) {
        SCOPED_TRACE(testing::Message()
                     << c.widthPx << "x" << c.heightPx << " at " << c.pixel.x << "," << c.pixel.y);
        HeadlessRig rig(c.widthPx, c.heightPx);
        rig.setDesignResolution(320, 480, c.policy);
        const Point design = rig.director().convertToGL(c.pixel);
        EXPECT_NEAR(design.x, c.design.x, 1e-3);
        EXPECT_NEAR(design.y, c.design.y, 1e-3);
        // Converting back must give the starting pixel, so both directions have to agree on the
        // scale and the overhang.
        const Point back = rig.director().convertToUI(design);
        EXPECT_NEAR(back.x, c.pixel.x, 1e-2);
        EXPECT_NEAR(back.y, c.pixel.y, 1e-2);
    }
}

// Records the scene life cycle under a name.
struct LoggedScene : engine::Scene {
    LoggedScene(std::string name, std::vector<std::string>* log) : name_(name), log_(log) {}
    ~LoggedScene() override { log_->push_back("free " + name_); }
    void onEnter() override {
        // Each override logs before calling its base, so a scene's own line comes ahead of
        // whatever the base call sets off.
        log_->push_back("enter " + name_);
        Scene::onEnter();
    }
    void onExit() override {
        log_->push_back("exit " + name_);
        Scene::onExit();
    }
    void cleanup() override {
        log_->push_back("cleanup " + name_);
        Scene::cleanup();
    }
    std::string name_;
    std::vector<std::string>* log_;
};

LoggedScene* scene(const char* name, std::vector<std::string>* log) {
    // The scene is autoreleased, so the caller has to hand it to the director, which then keeps
    // it.
    auto* made = engine::autoreleased(new LoggedScene(name, log));
    made->init();
    return made;
}

TEST(Director, PushAndPopExitAndReenterTheCoveredScene) {
    std::vector<std::string> log;  // outlives the rig, whose reset still exits scenes
    HeadlessRig rig;
    rig.runScene(scene("a", &log));
    // Covering "a" makes it exit but not clean up, since it will enter again. Popping "b" and
    // replacing "a" are final, so those two log a cleanup and are freed before the next scene
    // enters.
    rig.director().pushScene(scene("b", &log));
    rig.step();
    EXPECT_EQ(rig.director().sceneStackSize(), 2u);
    rig.director().popScene();
    rig.step();
    rig.director().replaceScene(scene("c", &log));
    rig.step();
    EXPECT_EQ(log, (std::vector<std::string>{"enter a", "exit a", "enter b", "exit b", "cleanup b",
                                             "free b", "enter a", "exit a", "cleanup a", "free a",
                                             "enter c"}));
    EXPECT_EQ(rig.director().sceneStackSize(), 1u);
}

TEST(Director, ActionsAndSelectorsOfACoveredScenePause) {
    HeadlessRig rig;
    engine::Scene* below = rig.runScene(engine::Scene::create());
    struct Ticker : engine::Node {
        void update(float) override { ++ticks; }
        int ticks = 0;
    };
    auto* ticker = engine::create<Ticker>();
    below->addChild(ticker);
    ticker->scheduleUpdate();
    rig.step(3);
    EXPECT_EQ(ticker->ticks, 3);
    rig.director().pushScene(engine::Scene::create());
    rig.step(5);
    EXPECT_EQ(ticker->ticks, 4);  // the frame of the push still updates the covered scene
    rig.director().popScene();
    rig.step(2);
    EXPECT_EQ(ticker->ticks, 5);  // the covered scene enters again at the end of the pop frame
}

TEST(Director, EndReleasesEveryScene) {
    std::vector<std::string> log;  // outlives the rig, whose reset still exits scenes
    HeadlessRig rig;
    rig.runScene(scene("a", &log));
    rig.director().pushScene(scene("b", &log));
    rig.step();
    // Drops the lines of the setup so that the log holds the shutdown alone. There "a" is cleaned
    // up without an exit, because it had already exited when it was covered.
    log.clear();
    rig.director().end();
    rig.step();
    EXPECT_TRUE(rig.director().hasEnded());
    EXPECT_FALSE(rig.director().isAnimating());
    EXPECT_EQ(rig.director().runningScene(), nullptr);
    EXPECT_EQ(log,
              (std::vector<std::string>{"exit b", "cleanup b", "cleanup a", "free a", "free b"}));
}

// A window sleeps as long as the director says nothing has work: not at all while an update,
// an action or a finger runs, until the next timed selector, or until input.
TEST(Director, TellsHowLongAStillScreenMaySleep) {
    struct Idle : engine::Node {
        void tick(float) { ++ticks; }
        int ticks = 0;
    };
    // Infinity means that nothing is due at any time and only input can end the sleep.
    const double kForever = std::numeric_limits<double>::infinity();
    enum Work { kNothing, kUpdate, kAction, kPausedUpdate, kSelector, kTouch };
    const struct {
        Work work;
        double sleep;
    } cases[] = {{kNothing, kForever},      {kUpdate, 0.0},   {kAction, 0.0},
                 {kPausedUpdate, kForever}, {kSelector, 0.5}, {kTouch, 0.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.work);
        HeadlessRig rig;
        engine::Scene* still = rig.runScene(engine::Scene::create());
        auto* node = engine::create<Idle>();
        still->addChild(node);
        if (c.work == kUpdate || c.work == kPausedUpdate) node->scheduleUpdate();
        // A paused update is still scheduled but must not keep the window awake, so this case
        // expects the same sleep as an empty scene.
        if (c.work == kPausedUpdate) node->pauseSchedulerAndActions();
        if (c.work == kAction) node->runAction(engine::MoveBy::create(1.0f, {1, 0}));
        // No frame has run yet, so the whole interval of 0.5 s remains.
        if (c.work == kSelector) node->schedule(&Idle::tick, 0.5f);
        if (c.work == kTouch) {
            auto* layer = engine::Layer::create();
            layer->setTouchEnabled(true);
            still->addChild(layer);
            rig.touchDown({10, 10});
        }
        EXPECT_DOUBLE_EQ(rig.director().secondsUntilWork(), c.sleep);
    }
}

TEST(Director, TimeSleptCountsTowardsTimedSelectors) {
    struct Idle : engine::Node {
        void tick(float dt) { calls.push_back(dt); }
        std::vector<float> calls;
    };
    HeadlessRig rig;
    engine::Scene* still = rig.runScene(engine::Scene::create());
    auto* node = engine::create<Idle>();
    still->addChild(node);
    node->schedule(&Idle::tick, 1.0f);
    rig.step();
    // Adds the time until the selector is due, as a window would after sleeping that long, and the
    // next frame counts it on top of its own 1/60 s.
    rig.director().addIdleTime(rig.director().secondsUntilWork());  // the window slept
    rig.step();                                                     // one interval's dt
    // The long frame brings one call with all the elapsed time, about 1.0167 s, rather than
    // several calls.
    ASSERT_EQ(node->calls.size(), 1u);
    EXPECT_NEAR(node->calls[0], 1.0f + 1.0f / 60.0f, 1e-5f);
}

TEST(Director, StoppedAnimationRunsNoFrames) {
    HeadlessRig rig;
    rig.runScene(engine::Scene::create());
    const auto frames = rig.director().frameCount();
    rig.director().stopAnimation();
    // Steps made while stopped are dropped, not saved up: after the restart one step adds exactly
    // one frame.
    rig.step(10);
    EXPECT_EQ(rig.director().frameCount(), frames);
    rig.director().startAnimation();
    rig.step();
    EXPECT_EQ(rig.director().frameCount(), frames + 1);
}

}  // namespace
