/*
 * Builds one scene from drawn shapes and a label, placed by fractions of the window size so that
 * it fits any window, and hands it to the director. An input layer is added last and only writes
 * to the log. The background and foreground callbacks stop and restart the director's animation,
 * with a log line each.
 */
#include "ProbeApplication.h"

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/DrawNode.h"
#include "engine/render/LabelTTF.h"

namespace {

// Logs what reaches it, in design units (the probe sets no design resolution: one per pixel).
class ProbeLayer : public engine::Layer {
public:
    bool init() override {
        if (!Layer::init()) return false;
        setTouchEnabled(true);
        setKeypadEnabled(true);
        return true;
    }
    bool touchBegan(engine::Touch* touch) override {
        engine::log("probe: touch began at %.0f,%.0f", touch->location().x, touch->location().y);
        // True for every position, so no touch is turned down here.
        return true;
    }
    void touchEnded(engine::Touch* touch) override {
        engine::log("probe: touch ended at %.0f,%.0f", touch->location().x, touch->location().y);
    }
    void touchCancelled(engine::Touch*) override { engine::log("probe: touch cancelled"); }
    void keyBackClicked() override { engine::log("probe: back key"); }
};

engine::DrawNode* rectangle(engine::Size size, engine::Color4F colour) {
    engine::DrawNode* shape = engine::DrawNode::create();
    shape->drawSolidRect({0, 0}, {size.width, size.height}, colour);
    // The shape is drawn from the node's own origin, so the same size describes its bounds.
    shape->setContentSize(size);
    return shape;
}

}  // namespace

bool ProbeApplication::applicationDidFinishLaunching() {
    engine::Director& director = *engine::Director::shared();
    engine::Size win = director.winSize();
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(rectangle(win, {0.1f, 0.2f, 0.6f, 1}));
    engine::DrawNode* square = rectangle({win.width * 0.25f, win.width * 0.25f}, {1, 1, 1, 1});
    // Centred across: in a window 640 wide the square is 160 wide and spans 240 to 400.
    square->setPosition(win.width * 0.375f, win.height * 0.5f);
    scene->addChild(square);
    engine::LabelTTF* label = engine::LabelTTF::create("Lumora window probe", "Arial-BoldMT", 24);
    label->setPosition(win.width * 0.5f, win.height * 0.3f);
    scene->addChild(label);
    if (scene_ == "moving") {
        engine::Point step{win.width * 0.25f, 0};
        // The two moves cancel out, so the square is back at its start every two seconds and does
        // not drift. At a width of 640 it goes 160 to the right, its right edge reaching 560,
        // still inside the window.
        square->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::MoveBy::create(1.0f, step), engine::MoveBy::create(1.0f, -step))));
    }
    scene->addChild(engine::create<ProbeLayer>());
    director.runWithScene(scene);
    engine::log("probe: %s scene running", scene_.c_str());
    return true;
}

void ProbeApplication::applicationDidEnterBackground() {
    engine::log("probe: to background");
    engine::Director::shared()->stopAnimation();
}

void ProbeApplication::applicationWillEnterForeground() {
    engine::log("probe: to foreground");
    engine::Director::shared()->startAnimation();
}
