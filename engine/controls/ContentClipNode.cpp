/*
 * Limits drawing to a rectangle by pushing a clip before a node's children are drawn and popping
 * it afterwards; the two calls must stay paired.
 */
#include "engine/controls/ContentClipNode.h"

#include <cmath>

namespace engine {

void pushClipRect(Renderer& renderer, const AffineTransform& toWorld, const Rect& rect) {
    Rect canvas = renderer.viewTransform().after(toWorld).applyToRect(rect);
    // Rounds outwards to whole pixels, but forgives float noise: 10.4 to 20.4 becomes 10 to 21,
    // while 9.9995 to 20.0004 stays 10 to 20.
    int x0 = static_cast<int>(std::floor(canvas.minX() + 0.001f));
    int y0 = static_cast<int>(std::floor(canvas.minY() + 0.001f));
    int x1 = static_cast<int>(std::ceil(canvas.maxX() - 0.001f));
    int y1 = static_cast<int>(std::ceil(canvas.maxY() - 0.001f));
    renderer.pushClip(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
}

ContentClipNode* ContentClipNode::create(Size size) {
    auto* node = new ContentClipNode();
    node->setContentSize(size);
    return autoreleased(node);
}

void ContentClipNode::beforeVisit(Renderer& renderer, const AffineTransform& nodeToWorld) {
    pushClipRect(renderer, nodeToWorld, Rect(Point(), contentSize()));
}

void ContentClipNode::afterVisit(Renderer& renderer, const AffineTransform&) {
    renderer.popClip();
}

}  // namespace engine
