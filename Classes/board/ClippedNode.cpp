/*
 * Maps the 320 x 480 design frame onto the window and keeps the clip in step with the node. init
 * must run first, because both setters use its scales; each setter updates the base node,
 * recomputes its half of scissorRect and hands over the whole rectangle.
 */
#include "board/ClippedNode.h"

#include "engine/core/Director.h"

bool ClippedNode::init() {
    if (!engine::ClipNode::init()) return false;
    const engine::Size window = engine::Director::shared()->framePixelSize();
    pixelScaleX = window.width / 320.0f;
    pixelScaleY = window.height / 480.0f;
    // The two axes never differ by more than 10 percent (products in double precision).
    if (pixelScaleX * 1.1 < pixelScaleY) pixelScaleY = static_cast<float>(pixelScaleX * 1.1);
    // For a 640 x 1136 window the scales start at 2.0 and 2.37; the second is cut to 2.2, and the
    // origin becomes (0, 40), centring the frame.
    if (pixelScaleX > pixelScaleY * 1.1) pixelScaleX = static_cast<float>(pixelScaleY * 1.1);
    pixelOrigin = engine::Point((window.width - pixelScaleX * 320.0f) / 2.0f,
                                (window.height - pixelScaleY * 480.0f) / 2.0f);
    return true;
}

void ClippedNode::setPosition(engine::Point point) {
    engine::ClipNode::setPosition(point);
    // Read after the base call, so the box already reflects the new position.
    const engine::Point corner = actualPointFromScaledPoint(boundingBox().origin);
    scissorRect.x = static_cast<int>(corner.x);
    scissorRect.y = static_cast<int>(corner.y);
    applyScissorRect();
}

void ClippedNode::setContentSize(engine::Size size) {
    engine::ClipNode::setContentSize(size);
    scissorRect.width = static_cast<int>(size.width * pixelScaleX);
    scissorRect.height = static_cast<int>(size.height * pixelScaleY);
    applyScissorRect();
}

engine::Point ClippedNode::scaledPointFromActualPoint(engine::Point point) const {
    return {(point.x - pixelOrigin.x) / pixelScaleX, (point.y - pixelOrigin.y) / pixelScaleY};
}

engine::Point ClippedNode::actualPointFromScaledPoint(engine::Point point) const {
    return {point.x * pixelScaleX + pixelOrigin.x, point.y * pixelScaleY + pixelOrigin.y};
}

void ClippedNode::applyScissorRect() {
    setClipRect(scissorRect.x, scissorRect.y, scissorRect.width, scissorRect.height);
}
