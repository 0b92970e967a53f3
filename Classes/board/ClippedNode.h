// ClippedNode: a node that draws its children clipped to its own rectangle on the screen. The
// rectangle is kept in window pixels, worked out from the window's pixel size with the design
// frame's proportions (each axis within 10 % of the other). It is derived from the bounding
// box when the position is set, so set the anchor and size first and the position last.
#pragma once

#include "engine/render/ClipNode.h"

class ClippedNode : public engine::ClipNode {
public:
    /// Works out the design-frame scales and origin from the window's pixel size.
    bool init() override;
    /// Sets the position and moves the clip to the node's lower-left corner on screen.
    void setPosition(engine::Point point) override;
    using engine::ClipNode::setPosition;
    /// Sets the content size and resizes the clip to it.
    void setContentSize(engine::Size size) override;

    /// Window pixels to design points.
    engine::Point scaledPointFromActualPoint(engine::Point point) const;
    /// Design points to window pixels.
    engine::Point actualPointFromScaledPoint(engine::Point point) const;

    /// The clip in window pixels (lower-left origin).
    struct ScissorRect {
        int x = 0, y = 0, width = 0, height = 0;
        bool operator==(const ScissorRect&) const = default;
    };

private:
    /// Hands scissorRect to the engine's clip.
    void applyScissorRect();

public:
    engine::Point pixelOrigin;  // lower-left corner of the 320 x 480 frame in window pixels
    float pixelScaleX = 1.0f;   // design points to window pixels, per axis
    float pixelScaleY = 1.0f;
    ScissorRect scissorRect;
};
