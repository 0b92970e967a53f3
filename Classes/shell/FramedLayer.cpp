/*
 * Works out one scale per axis and a centring offset that map the 320 x 480 frame onto the window,
 * and keeps them in the layer. The two point conversions use these stored values and are inverses
 * of each other, so they follow the window size seen by init().
 */
#include "shell/FramedLayer.h"

#include "engine/core/Director.h"
#include "shell/KoBlackBorders.h"

bool FramedLayer::init() {
    if (!engine::Layer::init()) return false;

    designSize = engine::Director::shared()->winSize();
    const float width = designSize.width;
    const float height = designSize.height;

    frameScaleX = width / kDesignWidth;
    const float candidateScaleY = height / kDesignHeight;
    // Each axis starts with the scale that fills the window, then the larger is cut to 1.1 times
    // the smaller. A 320 x 568 window gives 1 and 1.183, so y becomes 1.1, the frame 528 high and
    // each margin 20.
    if (double(frameScaleX) * kMaxStretch < double(candidateScaleY)) {
        frameScaleY = float(double(frameScaleX) * kMaxStretch);
    } else {
        frameScaleY = candidateScaleY;
    }
    if (double(frameScaleX) > double(frameScaleY) * kMaxStretch) {
        frameScaleX = float(double(frameScaleY) * kMaxStretch);
    }

    ignoreAnchorPointForPosition(false);
    setAnchorPoint({0.0f, 0.0f});
    setScaleX(frameScaleX);
    setScaleY(frameScaleY);
    setPosition((width - kDesignWidth * frameScaleX) * 0.5f,
                (height - kDesignHeight * frameScaleY) * 0.5f);

    screenSize = designSize;
    frameOrigin = position();
    designSize = {kDesignWidth, kDesignHeight};

    if (frameOrigin != engine::Point()) {
        KoBlackBorders* borders = KoBlackBorders::node();
        // The bars are a child of this scaled layer, so the margin is divided by the scale: 20 /
        // 1.1 is about 18.2 design units.
        borders->borderSize = {frameOrigin.x / frameScaleX, frameOrigin.y / frameScaleY};
        addChild(borders, kBordersZOrder);
    }

    setKeypadEnabled(true);
    return true;
}

engine::Point FramedLayer::scaledPointFromActualPoint(engine::Point point) const {
    return {(point.x - frameOrigin.x) / frameScaleX, (point.y - frameOrigin.y) / frameScaleY};
}

engine::Point FramedLayer::actualPointFromScaledPoint(engine::Point point) const {
    return {point.x * frameScaleX + frameOrigin.x, point.y * frameScaleY + frameOrigin.y};
}
