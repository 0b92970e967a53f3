/*
 * Stores corners end to end in points_ and a range with a colour for each shape in shapes_, then
 * replays the shapes in the order they were added at each draw. The node's opacity is applied at
 * draw time, so fading needs no rebuild.
 */
#include "engine/render/DrawNode.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

uint8_t channel(float value) {
    return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

DrawNode* DrawNode::create() {
    return engine::create<DrawNode>();
}

void DrawNode::drawPolygon(const Point* points, size_t count, Color4F fill) {
    if (count < 3) return;
    // The range starts at the size of points_ before the insert, so this must come first.
    shapes_.push_back({points_.size(),
                       count,
                       {channel(fill.r), channel(fill.g), channel(fill.b), channel(fill.a)}});
    points_.insert(points_.end(), points, points + count);
}

void DrawNode::drawSolidRect(Point origin, Point destination, Color4F fill) {
    Point corners[4] = {origin, {destination.x, origin.y}, destination, {origin.x, destination.y}};
    drawPolygon(corners, 4, fill);
}

void DrawNode::clear() {
    points_.clear();
    shapes_.clear();
}

void DrawNode::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    for (const Shape& shape : shapes_) {
        Color4B fill = shape.fill;
        // Works on a copy: alpha 128 at opacity 128 draws as 64, and the stored 128 stays.
        fill.a = static_cast<uint8_t>(fill.a * displayedOpacity() / 255);
        renderer.drawPolygon(nodeToWorld, points_.data() + shape.first, shape.count, fill);
    }
}

}  // namespace engine
