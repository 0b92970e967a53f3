/*
 * Runs one emitter: update emits new particles, then ages and moves the living ones, and
 * writeVertices turns them into triangles. Living particles fill the first particleCount_ slots of
 * particles_; a birth takes the next slot and a death copies the last one over the gap, so their
 * order is not kept. Vertices are written in world space, for draw when the system stands alone
 * and for the batch's visit when it has one. While batch_ is set, births and deaths are reported
 * to it, so they must go through addParticle and freeParticle.
 */
#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/files/FileUtils.h"
#include "engine/files/Plist.h"
#include "engine/particles/ParticleBatchNode.h"
#include "engine/render/TextureCache.h"

namespace engine {

namespace {

constexpr float kDegreesToRadians = 3.14159265358979f / 180.0f;

// Each channel draws its own random factor. A base of 0.9 with variance 0.2 and factor 0.8 gives
// 1.06, clamped to 1.
Color4F varied(Color4F base, Color4F variance) {
    return {std::clamp(base.r + variance.r * randomSigned(), 0.0f, 1.0f),
            std::clamp(base.g + variance.g * randomSigned(), 0.0f, 1.0f),
            std::clamp(base.b + variance.b * randomSigned(), 0.0f, 1.0f),
            std::clamp(base.a + variance.a * randomSigned(), 0.0f, 1.0f)};
}

// Adding 0.5 rounds to the nearest step: 0.5 becomes 128. The clamp matters because stepParticle
// lets colours drift past 0..1, and converting an out-of-range float to uint8_t is undefined.
uint8_t channel(float value, float scale) {
    return static_cast<uint8_t>(std::clamp(value * scale, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// The texture a file names: the picture beside it when present, else the embedded one.
Texture* textureOf(const ParticleSettings& s, const std::string& name) {
    TextureCache& cache = TextureCache::shared();
    if (!s.textureImage.empty() &&
        (s.textureFile.empty() || !FileUtils::shared().exists(s.textureFile))) {
        // Kept apart from file textures, so a failed load of the same name cannot shadow it.
        std::string key = "embedded:" + (s.textureFile.empty() ? name : s.textureFile);
        // Emitters that name the same picture share one texture instead of decoding it again.
        if (Texture* known = cache.find(key)) return known;
        return cache.addImageData(key, s.textureImage.data(), s.textureImage.size());
    }
    if (s.textureFile.empty()) return nullptr;
    return cache.get(s.textureFile);
}

}  // namespace

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    return createWithSettings(ParticleSettings::fromPlist(PlistValue::load(plistFile), plistFile),
                              plistFile);
}

ParticleSystem* ParticleSystem::createWithSettings(const ParticleSettings& settings,
                                                   const std::string& name) {
    ParticleSystem* system = new ParticleSystem(settings, name);
    system->init();
    return autoreleased(system);
}

ParticleSystem::ParticleSystem(const ParticleSettings& settings, const std::string& name)
    : s_(settings), name_(name) {}

bool ParticleSystem::init() {
    setTotalParticles(s_.totalParticles);
    setBlendFunc(s_.blendFunc);
    setPosition(s_.sourcePosition);
    texture_ = textureOf(s_, name_);
    scheduleUpdateWhileRunning();
    return true;
}

// Living particles are freed one by one so that a batch gets their room back.
void ParticleSystem::resetSystem() {
    active_ = true;
    elapsed_ = 0.0f;
    emitCounter_ = 0.0f;
    while (particleCount_ > 0) freeParticle(particleCount_ - 1);
}

// Stops births only; update goes on ageing the living particles until they die.
void ParticleSystem::stopSystem() {
    active_ = false;
    emitCounter_ = 0.0f;
}

void ParticleSystem::setTotalParticles(int total) {
    while (particleCount_ > 0) freeParticle(particleCount_ - 1);
    // emissionRate is not recomputed, so a new total changes the ceiling and not the pace of
    // emission.
    s_.totalParticles = std::clamp(total, 0, kMaxParticlesPerSystem);
    particles_.assign(s_.totalParticles, Particle{});
    vertices_.assign(static_cast<size_t>(s_.totalParticles) * 6, TexturedVertex{});
}

void ParticleSystem::setBlendFunc(ParticleBlendFunc func) {
    s_.blendFunc = func;
    if (func.source == 770 && func.destination == 771) {
        blend_ = BlendMode::Normal;
    } else if ((func.source == 770 || func.source == 1) && func.destination == 1) {
        blend_ = BlendMode::Additive;
    } else {
        log("particle file %s: blend %d/%d not supported, drawn with normal blending",
            name_.c_str(), func.source, func.destination);
        blend_ = BlendMode::Normal;
    }
}

void ParticleSystem::setBlendAdditive(bool additive) {
    setBlendFunc(additive ? ParticleBlendFunc{770, 1} : ParticleBlendFunc{770, 771});
}

void ParticleSystem::update(float dt) {
    if (active_ && s_.emissionRate > 0.0f) {
        const float interval = 1.0f / s_.emissionRate;
        // No time is saved up while full, or a burst would follow as soon as slots came free.
        if (!isFull()) emitCounter_ += dt;
        // Where the particles emitted this frame start, in their position type's space.
        Point origin;
        if (s_.positionType == ParticlePositionType::Free) {
            origin = convertToWorldSpace(Point());
        } else if (s_.positionType == ParticlePositionType::Relative) {
            origin = position();
        }
        // At 100 particles a second the interval is 0.01, so from a zero counter a frame of 0.035
        // emits 3 and carries 0.005 over.
        while (!isFull() && emitCounter_ > interval) {
            if (!addParticle(origin)) {
                emitCounter_ = 0.0f;  // refused by a full batch: try again next frame
                break;
            }
            emitCounter_ -= interval;
        }
        elapsed_ += dt;
        // A duration of 0 ends emission after its first frame; a negative one never ends it.
        if (s_.duration >= 0.0f && elapsed_ > s_.duration) stopSystem();
    }

    // The index moves on only past a survivor. If slot 2 of 5 dies, slot 4 is copied into it and
    // has not been aged yet, so slot 2 is visited again.
    for (int i = 0; i < particleCount_;) {
        Particle& p = particles_[i];
        p.timeToLive -= dt;
        if (p.timeToLive > 0.0f) {
            stepParticle(p, dt);
            ++i;
        } else {
            freeParticle(i);  // the last living particle takes its place
        }
    }

    if (!active_ && particleCount_ == 0 && autoRemoveOnFinish_ && parent()) {
        removeFromParent(true);  // last statement: this may be released here
    }
}

// The caller must have checked isFull, as the slot is not tested here. Room in the batch is taken
// first, so a refusal changes nothing.
bool ParticleSystem::addParticle(Point origin) {
    if (batch_ && !batch_->reserveParticle()) return false;
    initParticle(particles_[particleCount_++], origin);
    return true;
}

// index must be below particleCount_; for the last particle the copy is onto itself and only the
// count drops.
void ParticleSystem::freeParticle(int index) {
    particles_[index] = particles_[--particleCount_];
    if (batch_) batch_->releaseParticle();
}

void ParticleSystem::initParticle(Particle& p, Point origin) {
    p.timeToLive = std::max(0.0f, s_.life + s_.lifeVariance * randomSigned());
    p.position = {s_.positionVariance.x * randomSigned(), s_.positionVariance.y * randomSigned()};
    p.start = origin;

    // Keeps the divisions below finite for a particle with no lifetime, which dies in the update
    // that made it.
    const float life = std::max(p.timeToLive, 1e-6f);
    p.color = varied(s_.startColor, s_.startColorVariance);
    Color4F end = varied(s_.endColor, s_.endColorVariance);
    // Rates are per second: red going from 1 to 0 over 2 seconds changes by -0.5.
    p.deltaColor = {(end.r - p.color.r) / life, (end.g - p.color.g) / life,
                    (end.b - p.color.b) / life, (end.a - p.color.a) / life};

    p.size = std::max(0.0f, s_.startSize + s_.startSizeVariance * randomSigned());
    if (s_.endSize == -1.0f) {
        p.deltaSize = 0.0f;
    } else {
        float endSize = std::max(0.0f, s_.endSize + s_.endSizeVariance * randomSigned());
        p.deltaSize = (endSize - p.size) / life;
    }
    p.rotation = s_.startSpin + s_.startSpinVariance * randomSigned();
    float endSpin = s_.endSpin + s_.endSpinVariance * randomSigned();
    p.deltaRotation = (endSpin - p.rotation) / life;

    const float angle = (s_.angle + s_.angleVariance * randomSigned()) * kDegreesToRadians;
    if (s_.mode == EmitterMode::Gravity) {
        const float speed = s_.speed + s_.speedVariance * randomSigned();
        p.direction = Point(std::cos(angle), std::sin(angle)) * speed;
        p.radialAcceleration =
            s_.radialAcceleration + s_.radialAccelerationVariance * randomSigned();
        p.tangentialAcceleration =
            s_.tangentialAcceleration + s_.tangentialAccelerationVariance * randomSigned();
        if (s_.rotationIsDirection) {
            // Negated because writeVertices turns clockwise while atan2 counts counter-clockwise:
            // flying straight up gives -90, which points the picture's right side up.
            // deltaRotation was set earlier and still applies.
            p.rotation = -std::atan2(p.direction.y, p.direction.x) / kDegreesToRadians;
        }
    } else {
        p.radius = s_.startRadius + s_.startRadiusVariance * randomSigned();
        const float endRadius =
            s_.endRadius == -1.0f ? p.radius : s_.endRadius + s_.endRadiusVariance * randomSigned();
        p.deltaRadius = (endRadius - p.radius) / life;
        p.angle = angle;
        // Holds radians per second in spite of its name, since stepParticle adds it to an angle in
        // radians: 180 is stored as about 3.14.
        p.degreesPerSecond =
            (s_.rotatePerSecond + s_.rotatePerSecondVariance * randomSigned()) * kDegreesToRadians;
    }
}

void ParticleSystem::stepParticle(Particle& p, float dt) {
    if (s_.mode == EmitterMode::Gravity) {
        Point radial;
        // A particle exactly on its start point has no outward direction, and dividing by its zero
        // length would give NaN.
        if (p.position.x != 0.0f || p.position.y != 0.0f) {
            radial = p.position / p.position.length();
        }
        const Point tangential = Point(-radial.y, radial.x) * p.tangentialAcceleration;
        // Velocity changes first, so the move below already uses the new one.
        p.direction += (radial * p.radialAcceleration + tangential + s_.gravity) * dt;
        p.position += p.direction * dt;
    } else {
        p.angle += p.degreesPerSecond * dt;
        p.radius += p.deltaRadius * dt;
        // The minus signs put angle 0 on the left: radius 50 gives (-50, 0).
        p.position = Point(-std::cos(p.angle), -std::sin(p.angle)) * p.radius;
    }
    p.color.r += p.deltaColor.r * dt;
    p.color.g += p.deltaColor.g * dt;
    p.color.b += p.deltaColor.b * dt;
    p.color.a += p.deltaColor.a * dt;
    p.size = std::max(0.0f, p.size + p.deltaSize * dt);
    p.rotation += p.deltaRotation * dt;
}

void ParticleSystem::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    // A batched system is drawn by its batch; drawing here too would show it twice.
    if (batch_ || particleCount_ == 0 || !texture_) return;
    size_t count = writeVertices(vertices_.data(), vertices_.size(), nodeToWorld);
    renderer.drawTriangles(texture_.get(), blend_, AffineTransform::identity(), vertices_.data(),
                           count);
}

size_t ParticleSystem::writeVertices(TexturedVertex* out, size_t room,
                                     const AffineTransform& nodeToWorld) {
    // The division rounds down, so only whole particles are written when room is short.
    const size_t count = std::min(static_cast<size_t>(particleCount_), room / 6);
    const float opacity = displayedOpacity() / 255.0f;
    // The emitter's scale and rotation without its translation.
    const AffineTransform linear{nodeToWorld.a, nodeToWorld.b, nodeToWorld.c, nodeToWorld.d, 0, 0};
    const Point here = position();
    for (size_t i = 0; i < count; ++i) {
        const Particle& p = particles_[i];
        Point center;
        switch (s_.positionType) {
            case ParticlePositionType::Free:
                // The start is already in world space; only the offset takes the emitter's scale
                // and rotation.
                center = p.start + linear.apply(p.position);
                break;
            case ParticlePositionType::Relative:
                // The emitter's position is subtracted because nodeToWorld adds it back. For an
                // unturned, unscaled emitter now at x 30, a particle with no offset that started
                // at 10 becomes -20 and lands at 10 in the parent again.
                center = nodeToWorld.apply(p.position + p.start - here);
                break;
            case ParticlePositionType::Grouped:
                center = nodeToWorld.apply(p.position);
                break;
        }
        // Corners around the centre, turned clockwise by the particle's rotation.
        const float half = p.size * 0.5f;
        const float radians = p.rotation * kDegreesToRadians;
        const float cosR = std::cos(radians) * half, sinR = std::sin(radians) * half;
        // At 90 degrees right is (0, -half) and up is (half, 0), a clockwise quarter turn, before
        // linear adds the emitter's own scale and rotation.
        const Point right = linear.apply({cosR, -sinR});
        const Point up = linear.apply({sinR, cosR});
        const Color4B color{channel(p.color.r, 1.0f), channel(p.color.g, 1.0f),
                            channel(p.color.b, 1.0f), channel(p.color.a, opacity)};
        const TexturedVertex bottomLeft{center - right - up, {0, 1}, color};
        const TexturedVertex bottomRight{center + right - up, {1, 1}, color};
        const TexturedVertex topLeft{center - right + up, {0, 0}, color};
        const TexturedVertex topRight{center + right + up, {1, 0}, color};
        TexturedVertex* v = out + i * 6;
        // Two triangles sharing the edge from bottomRight to topLeft.
        v[0] = bottomLeft, v[1] = bottomRight, v[2] = topLeft;
        v[3] = topLeft, v[4] = bottomRight, v[5] = topRight;
    }
    return count * 6;
}

}  // namespace engine
