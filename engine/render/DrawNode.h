// DrawNode: a node that draws filled convex polygons given in its own coordinates, kept
// until cleared (bars, backdrops, debug shapes).
#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Node.h"
#include "engine/render/Renderer.h"

namespace engine {

class DrawNode : public Node {
public:
    /// An empty draw node. Autoreleased.
    static DrawNode* create();

    /// Adds a filled convex polygon (corners in order; fewer than three draw nothing).
    void drawPolygon(const Point* points, size_t count, Color4F fill);
    /// Adds a filled axis-aligned rectangle between two corners.
    void drawSolidRect(Point origin, Point destination, Color4F fill);
    /// Removes every shape.
    void clear();

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

private:
    struct Shape {
        size_t first, count;  // range in points_
        Color4B fill;
    };
    std::vector<Point> points_;
    std::vector<Shape> shapes_;
};

}  // namespace engine
