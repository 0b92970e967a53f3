// ParticleBatchNode: particle systems that share one texture, drawn together as one triangle
// run per blend mode. The batch owns one vertex buffer of fixed capacity; while its systems
// hold that many living particles, further particles are refused (logged once per batch).
#pragma once

#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace engine {

class ParticleSystem;

class ParticleBatchNode : public Node {
public:
    /// A batch for up to `capacity` living particles drawn with the picture `textureFile`.
    static ParticleBatchNode* create(const std::string& textureFile, int capacity);
    /// The same with a texture at hand. Autoreleased.
    static ParticleBatchNode* createWithTexture(Texture* texture, int capacity);
    ~ParticleBatchNode() override;

    /// Adds a particle system using the batch's texture; anything else is refused with a log
    /// line (it would not be drawn).
    void addChild(Node* child, int zOrder, int tag) override;
    using Node::addChild;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildren(bool cleanup = true) override;

    /// Living particles the batch can hold.
    int capacity() const { return capacity_; }
    /// Living particles of all its systems.
    int particleCount() const { return used_; }
    Texture* texture() const { return texture_.get(); }

    /// Takes room for one particle; false when the batch is full (logged the first time).
    bool reserveParticle();
    /// Gives back the room of a particle that died.
    void releaseParticle();

    /// Draws every visible system's particles from the shared buffer.
    void visit(Renderer& renderer, const AffineTransform& parentToWorld) override;

private:
    ParticleBatchNode(Texture* texture, int capacity);
    void forget(Node* child);

    RefPtr<Texture> texture_;
    std::vector<TexturedVertex> vertices_;  // capacity_ particles of 6 vertices, reused
    int capacity_ = 0;
    int used_ = 0;
    bool reportedFull_ = false;  // the full-batch line was logged
};

}  // namespace engine
