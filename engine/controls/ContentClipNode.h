// ContentClipNode: a node whose children are drawn only inside its content rectangle (a scissor on
// the canvas, so the rectangle is axis-aligned on screen). pushClipRect serves nodes that clip
// to some other rectangle of their own.
#pragma once

#include "engine/core/Node.h"
#include "engine/render/Renderer.h"

namespace engine {

/// Clips what follows to `rect` given in the space that `toWorld` maps to the world.
void pushClipRect(Renderer& renderer, const AffineTransform& toWorld, const Rect& rect);

class ContentClipNode : public Node {
public:
    /// A clip node of `size`. Autoreleased.
    static ContentClipNode* create(Size size);

protected:
    void beforeVisit(Renderer& renderer, const AffineTransform& nodeToWorld) override;
    void afterVisit(Renderer& renderer, const AffineTransform& nodeToWorld) override;
};

}  // namespace engine
