// ParticleSystem: an emitter node configured from a particle property list. Particles live in
// a pool sized once (total particles), step in the node's scheduled update and draw as one
// triangle run; all chance comes from the engine's own generator (engine/core/Random.h).
// A finished system that is set to remove itself leaves its parent at the end of its update.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "engine/particles/ParticleSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace engine {

class ParticleBatchNode;

class ParticleSystem : public Node {
public:
    /// A system from the particle file `plistFile` (a resource name or path). A missing or
    /// malformed file gives a system that emits nothing, after one log line. Autoreleased.
    static ParticleSystem* create(const std::string& plistFile);
    /// A system from settings already read; `name` is for log lines. Autoreleased.
    static ParticleSystem* createWithSettings(const ParticleSettings& settings,
                                              const std::string& name);

    /// Starts emitting again from the beginning; living particles vanish.
    void resetSystem();
    /// Stops emitting; living particles run out their lives.
    void stopSystem();
    /// True while emitting.
    bool isActive() const { return active_; }
    /// True when every particle of the pool is alive.
    bool isFull() const { return particleCount_ == static_cast<int>(particles_.size()); }
    /// Particles alive now.
    int particleCount() const { return particleCount_; }
    /// When true, the system removes itself from its parent once emission and particles end.
    void setAutoRemoveOnFinish(bool remove) { autoRemoveOnFinish_ = remove; }
    bool isAutoRemoveOnFinish() const { return autoRemoveOnFinish_; }
    /// The settings in force (file values as changed by the setters below).
    const ParticleSettings& settings() const { return s_; }

    // --- Emission -----------------------------------------------------------------------------
    /// Resizes the pool (clamped to 0..kMaxParticlesPerSystem); living particles vanish.
    void setTotalParticles(int total);
    int totalParticles() const { return s_.totalParticles; }
    void setDuration(float seconds) { s_.duration = seconds; }
    float duration() const { return s_.duration; }
    void setEmissionRate(float perSecond) { s_.emissionRate = perSecond; }
    float emissionRate() const { return s_.emissionRate; }
    void setEmitterMode(EmitterMode mode) { s_.mode = mode; }
    EmitterMode emitterMode() const { return s_.mode; }
    void setPositionType(ParticlePositionType type) { s_.positionType = type; }
    ParticlePositionType positionType() const { return s_.positionType; }
    /// Emission offsets are drawn from the emitter's position plus or minus this.
    void setPositionVariance(Point variance) { s_.positionVariance = variance; }
    Point positionVariance() const { return s_.positionVariance; }
    void setAngle(float degrees) { s_.angle = degrees; }
    void setAngleVariance(float degrees) { s_.angleVariance = degrees; }
    void setLife(float seconds) { s_.life = seconds; }
    float life() const { return s_.life; }
    void setLifeVariance(float seconds) { s_.lifeVariance = seconds; }
    float lifeVariance() const { return s_.lifeVariance; }

    // --- Look ---------------------------------------------------------------------------------
    void setStartColor(Color4F color) { s_.startColor = color; }
    Color4F startColor() const { return s_.startColor; }
    void setStartColorVariance(Color4F color) { s_.startColorVariance = color; }
    void setEndColor(Color4F color) { s_.endColor = color; }
    Color4F endColor() const { return s_.endColor; }
    void setEndColorVariance(Color4F color) { s_.endColorVariance = color; }
    void setStartSize(float size) { s_.startSize = size; }
    float startSize() const { return s_.startSize; }
    void setStartSizeVariance(float size) { s_.startSizeVariance = size; }
    /// -1 keeps each particle at its start size.
    void setEndSize(float size) { s_.endSize = size; }
    float endSize() const { return s_.endSize; }
    void setEndSizeVariance(float size) { s_.endSizeVariance = size; }
    void setStartSpin(float degrees) { s_.startSpin = degrees; }
    void setStartSpinVariance(float degrees) { s_.startSpinVariance = degrees; }
    void setEndSpin(float degrees) { s_.endSpin = degrees; }
    void setEndSpinVariance(float degrees) { s_.endSpinVariance = degrees; }
    /// Maps the designer's GL blend pair onto a blend mode; an unknown pair logs one line
    /// and draws with normal blending.
    void setBlendFunc(ParticleBlendFunc func);
    ParticleBlendFunc blendFunc() const { return s_.blendFunc; }
    /// Additive (770/1) or normal (770/771) blending.
    void setBlendAdditive(bool additive);
    BlendMode blendMode() const { return blend_; }
    void setTexture(Texture* texture) { texture_ = texture; }
    Texture* texture() const { return texture_.get(); }

    // --- Gravity mode -------------------------------------------------------------------------
    void setGravity(Point gravity) { s_.gravity = gravity; }
    void setSpeed(float speed) { s_.speed = speed; }
    void setSpeedVariance(float speed) { s_.speedVariance = speed; }
    void setRadialAcceleration(float a) { s_.radialAcceleration = a; }
    void setRadialAccelerationVariance(float a) { s_.radialAccelerationVariance = a; }
    void setTangentialAcceleration(float a) { s_.tangentialAcceleration = a; }
    void setTangentialAccelerationVariance(float a) { s_.tangentialAccelerationVariance = a; }
    void setRotationIsDirection(bool follows) { s_.rotationIsDirection = follows; }

    // --- Radius mode --------------------------------------------------------------------------
    void setStartRadius(float radius) { s_.startRadius = radius; }
    void setStartRadiusVariance(float radius) { s_.startRadiusVariance = radius; }
    /// -1 keeps each particle at its start radius.
    void setEndRadius(float radius) { s_.endRadius = radius; }
    void setEndRadiusVariance(float radius) { s_.endRadiusVariance = radius; }
    void setRotatePerSecond(float degrees) { s_.rotatePerSecond = degrees; }
    void setRotatePerSecondVariance(float degrees) { s_.rotatePerSecondVariance = degrees; }

    // --- Engine -------------------------------------------------------------------------------
    /// Emits, steps every particle by dt and removes a finished system when asked to.
    void update(float dt) override;
    /// Draws the particles unless a batch draws them.
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;
    /// Writes the living particles as triangles (6 vertices each) in world space, at most
    /// `room` vertices; returns the number written.
    size_t writeVertices(TexturedVertex* out, size_t room, const AffineTransform& nodeToWorld);
    /// The batch drawing this system, or null.
    ParticleBatchNode* batch() const { return batch_; }
    void setBatch(ParticleBatchNode* batch) { batch_ = batch; }
    bool init() override;

private:
    struct Particle {
        Point position;  // offset from where it was emitted
        Point start;     // where it was emitted (world, parent or node space by position type)
        Color4F color, deltaColor;
        float size, deltaSize;
        float rotation, deltaRotation;
        float timeToLive;
        // Gravity mode.
        Point direction;
        float radialAcceleration, tangentialAcceleration;
        // Radius mode.
        float angle, degreesPerSecond, radius, deltaRadius;
    };

    ParticleSystem(const ParticleSettings& settings, const std::string& name);
    bool addParticle(Point origin);
    void initParticle(Particle& p, Point origin);
    void stepParticle(Particle& p, float dt);
    void freeParticle(int index);

    ParticleSettings s_;
    std::string name_;                      // the file, for log lines
    std::vector<Particle> particles_;       // the pool; the first particleCount_ are alive
    std::vector<TexturedVertex> vertices_;  // reused every frame when drawing alone
    RefPtr<Texture> texture_;
    ParticleBatchNode* batch_ = nullptr;  // the parent batch, when there is one
    BlendMode blend_ = BlendMode::Normal;
    int particleCount_ = 0;
    float emitCounter_ = 0.0f;
    float elapsed_ = 0.0f;
    bool active_ = true;
    bool autoRemoveOnFinish_ = false;
};

}  // namespace engine
