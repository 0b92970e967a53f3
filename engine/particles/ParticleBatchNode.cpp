/*
 * Counts the living particles of its child systems against one limit and draws them from one
 * vertex buffer. A batched system asks reserveParticle before a birth and calls releaseParticle at
 * a death; addChild counts the particles a system brings along and forget subtracts those it takes
 * away. visit lets the children append world-space vertices in child order and draws a run when
 * the blend mode changes. The static_casts rely on addChild having refused other node types.
 */
#include "engine/particles/ParticleBatchNode.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/particles/ParticleSettings.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/TextureCache.h"

namespace engine {

ParticleBatchNode* ParticleBatchNode::create(const std::string& textureFile, int capacity) {
    return createWithTexture(TextureCache::shared().get(textureFile), capacity);
}

ParticleBatchNode* ParticleBatchNode::createWithTexture(Texture* texture, int capacity) {
    return autoreleased(new ParticleBatchNode(texture, capacity));
}

ParticleBatchNode::ParticleBatchNode(Texture* texture, int capacity)
    : texture_(texture), capacity_(std::clamp(capacity, 0, kMaxParticlesPerSystem)) {
    // Sized here because vertices_ is declared, and so initialised, before capacity_. A capacity
    // of 100 gives 600 vertices.
    vertices_.resize(static_cast<size_t>(capacity_) * 6);
}

ParticleBatchNode::~ParticleBatchNode() {
    // A system held elsewhere can outlive the batch and must not call back into it.
    for (Node* child : children()) static_cast<ParticleSystem*>(child)->setBatch(nullptr);
}

void ParticleBatchNode::addChild(Node* child, int zOrder, int tag) {
    auto* system = dynamic_cast<ParticleSystem*>(child);
    if (!system || system->batch()) {
        log("ParticleBatchNode: only a particle system outside any batch can be added");
        return;
    }
    if (system->texture() != texture_.get()) {
        log("ParticleBatchNode: a particle system with another texture was refused");
        return;
    }
    Node::addChild(child, zOrder, tag);
    if (child->parent() != this) return;  // refused (it has a parent already)
    // Particles it already holds take room too (they may overfill: refused from now on).
    system->setBatch(this);
    // With capacity 100, 90 used and 30 brought in, used_ becomes 120, and births are refused
    // until it is back below 100.
    used_ += system->particleCount();
}

void ParticleBatchNode::removeChild(Node* child, bool cleanup) {
    // Must come first: forget checks that the parent is still this node, and the base call may
    // release the child.
    forget(child);
    Node::removeChild(child, cleanup);
}

void ParticleBatchNode::removeAllChildren(bool cleanup) {
    for (Node* child : children()) forget(child);
    Node::removeAllChildren(cleanup);
}

void ParticleBatchNode::forget(Node* child) {
    auto* system = static_cast<ParticleSystem*>(child);
    if (child->parent() != this || system->batch() != this) return;
    used_ = std::max(0, used_ - system->particleCount());
    system->setBatch(nullptr);
}

bool ParticleBatchNode::reserveParticle() {
    if (used_ >= capacity_) {
        if (!reportedFull_) {
            log("ParticleBatchNode: full at %d particles, refusing more", capacity_);
            reportedFull_ = true;
        }
        return false;
    }
    ++used_;
    return true;
}

void ParticleBatchNode::releaseParticle() {
    used_ = std::max(0, used_ - 1);
}

void ParticleBatchNode::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    if (!isVisible()) return;
    const AffineTransform nodeToWorld = parentToWorld.after(nodeToParentTransform());
    size_t written = 0, runStart = 0;
    BlendMode runBlend = BlendMode::Normal;
    for (Node* child : children()) {
        auto* system = static_cast<ParticleSystem*>(child);
        if (!system->isVisible() || system->particleCount() == 0) continue;
        // Draws the pending run before its blend mode is replaced. Normal systems of 10 and 5
        // particles followed by an additive one of 20 give two draws, of 90 and 120 vertices.
        if (written > runStart && system->blendMode() != runBlend) {
            renderer.drawTriangles(texture_.get(), runBlend, AffineTransform::identity(),
                                   vertices_.data() + runStart, written - runStart);
            runStart = written;
        }
        runBlend = system->blendMode();
        // Passes only the room that is left, so an overfilled batch drops whole particles instead
        // of writing past the buffer.
        written += system->writeVertices(vertices_.data() + written, vertices_.size() - written,
                                         nodeToWorld.after(system->nodeToParentTransform()));
    }
    if (written > runStart) {
        renderer.drawTriangles(texture_.get(), runBlend, AffineTransform::identity(),
                               vertices_.data() + runStart, written - runStart);
    }
}

}  // namespace engine
