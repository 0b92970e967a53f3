// FramedLayer: a layer that fits the 320 x 480 design frame into the director's window. It
// scales the frame as large as it fits, letting one axis stretch at most 10 % beyond the other,
// centres it, and covers the margins with black bars. LayerWithAd and LayerNoAd are its two
// names for the screens; screens call init() first from their own init.
#pragma once

#include "engine/core/Geometry.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"

class FramedLayer : public engine::Layer {
public:
    static constexpr float kDesignWidth = 320.0f;
    static constexpr float kDesignHeight = 480.0f;
    /// The most one axis may be stretched beyond the other.
    static constexpr double kMaxStretch = 1.1;
    /// The bars' z-order: above everything a screen adds.
    static constexpr int kBordersZOrder = 1999;

    /// A new scene holding a new, initialised screen T: what the screens' scene() answers.
    template <class T>
    static engine::Scene* sceneWith() {
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(engine::create<T>());
        return scene;
    }

    /// Fits the frame into the window once, adds the bars when there is a margin, enables the
    /// back key.
    bool init() override;

    /// A window point (engine design units) in the frame's 320 x 480 coordinates.
    engine::Point scaledPointFromActualPoint(engine::Point point) const;
    /// A point of the 320 x 480 frame in window coordinates.
    engine::Point actualPointFromScaledPoint(engine::Point point) const;

    /// The game is about to pause; empty here, game screens override it.
    virtual void gameWillPause() {}
    /// The game is about to resume; empty here, game screens override it.
    virtual void gameWillResume() {}

    engine::Point frameOrigin;  // window position of the frame's lower-left corner
    engine::Size designSize;    // the window size during init(), then (320, 480)
    engine::Size screenSize;    // the window size at init()
    float frameScaleX = 1.0f;   // design units to window units, horizontally
    float frameScaleY = 1.0f;   // design units to window units, vertically
};
