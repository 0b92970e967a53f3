/*
 * Checks the headless backend against the order of events an app relies on: launch, focus changes,
 * quitting and input. The app and its layers write a word to a shared log when they are called,
 * and the tests compare the whole log. Input is either queued for the next frame or cut off by a
 * move to the background.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Layer.h"
#include "support/HeadlessRig.h"

namespace {

// Lives at file scope because a layer's destructor still writes to it while scenes are torn down.
// Each test clears it first.
std::vector<std::string> events;

// Records the life-cycle events the backend raises.
struct RecordingApp : engine::Application {
    bool applicationDidFinishLaunching() override {
        events.push_back("launched");
        auto* scene = engine::Scene::create();
        layer = engine::create<Claimer>();
        layer->setTouchEnabled(true);
        scene->addChild(layer);
        engine::Director::shared()->runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override {
        events.push_back("background");
        // Stops the frames, which is why the frame count must stand still while the app is in the
        // background.
        engine::Director::shared()->stopAnimation();
    }
    void applicationWillEnterForeground() override {
        events.push_back("foreground");
        engine::Director::shared()->startAnimation();
    }
    void applicationWillTerminate() override { events.push_back("terminate"); }

    struct Claimer : engine::Layer {
        // Claiming the touch makes the layer its owner, so there is someone to tell when the touch
        // is cancelled.
        bool touchBegan(engine::Touch*) override { return true; }
        void touchCancelled(engine::Touch*) override { events.push_back("touch cancelled"); }
        ~Claimer() override { events.push_back("layer freed"); }
    };
    // Not an owner: the scene keeps the layer, and "layer freed" in the log marks when it lets go.
    Claimer* layer = nullptr;
};

TEST(HeadlessBackend, LifeCycleRunsInTheOrderOfARealWindow) {
    events.clear();
    HeadlessRig rig;
    RecordingApp app;
    ASSERT_TRUE(rig.launch(app));
    EXPECT_EQ(engine::Application::shared(), &app);
    EXPECT_EQ(rig.runningScene()->childrenCount(), 1u);
    rig.touchDown({5, 5});
    rig.backend().enterBackground();  // focus lost: the finger's touch is cancelled first
    const auto frames = rig.director().frameCount();
    rig.step(5);
    EXPECT_EQ(rig.director().frameCount(), frames);
    rig.backend().enterForeground();
    rig.step();
    EXPECT_EQ(rig.director().frameCount(), frames + 1);
    // Closing while in the foreground goes through the background step again before terminating,
    // so "background" appears twice in the log. The layer is freed last, after the app has been
    // told.
    rig.backend().close();  // quits after the background save
    EXPECT_TRUE(rig.director().hasEnded());
    EXPECT_EQ(events, (std::vector<std::string>{"launched", "touch cancelled", "background",
                                                "foreground", "background", "terminate",
                                                "layer freed"}));
}

TEST(HeadlessBackend, InputQueuedBeforeAFrameIsHandledInOrderAtItsStart) {
    events.clear();
    HeadlessRig rig;
    struct Order : engine::Layer {
        bool touchBegan(engine::Touch*) override {
            events.push_back("began");
            return true;
        }
        void touchEnded(engine::Touch*) override { events.push_back("ended"); }
        void keyBackClicked() override { events.push_back("back"); }
    };
    auto* layer = rig.runLayer<Order>();
    layer->setTouchEnabled(true);
    layer->setKeypadEnabled(true);
    rig.backend().touchDown({1, 1});
    // The back key is put between the two halves of a touch, so handling touches and keys in
    // separate passes would break the expected order.
    rig.backend().pressBack();
    rig.backend().touchUp({1, 1});
    // Nothing reaches the layer until a frame is stepped.
    EXPECT_TRUE(events.empty());
    rig.step();
    EXPECT_EQ(events, (std::vector<std::string>{"began", "back", "ended"}));
}

}  // namespace
