/*
 * Brackets a node's visit with pushClip and popClip. pushed_ records what beforeVisit did, so
 * setting or clearing the rectangle during the visit cannot leave the renderer's clip calls
 * unpaired.
 */
#include "engine/render/ClipNode.h"

#include "engine/render/Renderer.h"

namespace engine {

ClipNode* ClipNode::create() {
    return engine::create<ClipNode>();
}

void ClipNode::setClipRect(int x, int y, int width, int height) {
    x_ = x, y_ = y, width_ = width, height_ = height;
    clipping_ = true;
}

void ClipNode::beforeVisit(Renderer& renderer, const AffineTransform& /*nodeToWorld*/) {
    pushed_ = clipping_;
    if (pushed_) renderer.pushClip(x_, y_, width_, height_);
}

void ClipNode::afterVisit(Renderer& renderer, const AffineTransform& /*nodeToWorld*/) {
    if (pushed_) renderer.popClip();
    pushed_ = false;
}

}  // namespace engine
