// ClipNode: a node whose own drawing and its children's are cut to a rectangle of canvas
// pixels (counted from the lower left), through the renderer's scissor clip.
#pragma once

#include "engine/core/Node.h"

namespace engine {

class ClipNode : public Node {
public:
    /// A clip node that clips nothing until a rectangle is set. Autoreleased.
    static ClipNode* create();

    /// Clips to the canvas rectangle (x, y from the lower left, in pixels).
    void setClipRect(int x, int y, int width, int height);
    /// Stops clipping.
    void clearClipRect() { clipping_ = false; }
    bool isClipping() const { return clipping_; }

protected:
    void beforeVisit(Renderer& renderer, const AffineTransform& nodeToWorld) override;
    void afterVisit(Renderer& renderer, const AffineTransform& nodeToWorld) override;

private:
    int x_ = 0, y_ = 0, width_ = 0, height_ = 0;
    bool clipping_ = false;
    bool pushed_ = false;  // a clip pushed by beforeVisit waits for afterVisit
};

}  // namespace engine
