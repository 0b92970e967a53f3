// KoBlackBorders: the opaque black bars that cover the window outside the design frame. Drawn in
// the framed layer's 320 x 480 coordinates: side bars when there is a horizontal margin, else
// bars above and below.
#pragma once

#include <array>

#include "engine/core/Geometry.h"
#include "engine/core/Node.h"

class KoBlackBorders : public engine::Node {
public:
    using Quad = std::array<engine::Point, 4>;

    /// A new node with borderSize (0, 0) (autoreleased).
    static KoBlackBorders* node();

    /// The two bars as quadrilaterals in design units: left and right, or bottom and top.
    std::array<Quad, 2> bars() const;
    /// Fills both bars in opaque black.
    void draw(engine::Renderer& renderer, const engine::AffineTransform& nodeToWorld) override;

    engine::Point borderSize;  // width of each side bar (x) or height of each top/bottom bar (y)
};
