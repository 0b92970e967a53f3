// HeadlessRig: boots the engine without a window for one test. It puts the whole process back
// to its start-up state (resetProcessState) on construction and destruction, reads resources
// from the built pack, gives the test a fresh temporary writable directory, and makes "run a
// scene, step N frames, touch here, press back" one line each. Touch points are in design units;
// each input call steps one frame so the input is handled.
#pragma once

#include <string>

#include "engine/backend/HeadlessBackend.h"
#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "support/TempDir.h"

class HeadlessRig {
public:
    /// A rig with a window of the given pixel size (no design resolution: 1 unit = 1 pixel).
    explicit HeadlessRig(int widthPx = 640, int heightPx = 960);
    ~HeadlessRig();
    HeadlessRig(const HeadlessRig&) = delete;
    HeadlessRig& operator=(const HeadlessRig&) = delete;

    /// Fits a design resolution into the window, as an application does at launch.
    void setDesignResolution(float width, float height, engine::ResolutionPolicy policy);
    /// Launches `application` (applicationDidFinishLaunching) and steps one frame.
    bool launch(engine::Application& application);
    /// Runs `scene` (replacing any running one) and steps one frame so it has entered.
    engine::Scene* runScene(engine::Scene* scene);
    /// Creates a T (engine::create), puts it in a new scene, runs that; returns the T.
    template <class T>
    T* runLayer() {
        T* layer = engine::create<T>();
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(layer);
        runScene(scene);
        return layer;
    }

    /// Steps `frames` frames of 1/60 s.
    void step(int frames = 1);
    /// Steps whole frames until at least `seconds` have passed.
    void stepSeconds(float seconds);

    /// Touch input at a design point, each followed by one frame.
    void touchDown(engine::Point design, int id = 0);
    void touchMove(engine::Point design, int id = 0);
    void touchUp(engine::Point design, int id = 0);
    /// Down, one frame, up, one frame.
    void tap(engine::Point design, int id = 0);
    /// Taps where `node` is drawn: the centre of its content box through convertToWorldSpace,
    /// as a player presses a button.
    void tapNode(const engine::Node* node, int id = 0);
    /// One press of the back key, then one frame.
    void pressBack();

    /// The window pixel point of a design point.
    engine::Point toPixels(engine::Point design) const;
    engine::HeadlessBackend& backend() { return backend_; }
    engine::Director& director() { return *engine::Director::shared(); }
    engine::Scene* runningScene() const { return engine::Director::shared()->runningScene(); }
    /// The fresh writable directory of this rig (no trailing slash).
    const std::string& dataDir() const { return dataDir_.path(); }

    /// The first node of type T below `root` (depth first, root included), or null.
    template <class T>
    static T* findChild(engine::Node* root) {
        if (!root) return nullptr;
        if (auto* found = dynamic_cast<T*>(root)) return found;
        for (engine::Node* child : root->children()) {
            if (T* found = findChild<T>(child)) return found;
        }
        return nullptr;
    }

private:
    TempDir dataDir_;
    engine::HeadlessBackend backend_;
};
