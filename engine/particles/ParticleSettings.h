// ParticleSettings: everything a particle property list says about an emitter, as plain values.
// Reading takes the standard designer keys; a missing key keeps its default and a file that is
// not a particle dictionary gives one log line and an emitter that emits nothing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"

namespace engine {

class PlistValue;

/// How particles move: flung with speed and accelerations, or circling their emitter.
enum class EmitterMode : int32_t { Gravity = 0, Radius = 1 };

/// Where emitted particles live. Free: in the world, left behind when the emitter moves.
/// Relative: with the emitter's parent, left behind by the emitter alone. Grouped: with the
/// emitter, moving as one body.
enum class ParticlePositionType : int32_t { Free = 0, Relative = 1, Grouped = 2 };

/// The two GL blend factors a designer file names (770 source alpha, 771 one minus it, 1 one).
struct ParticleBlendFunc {
    int source = 770;
    int destination = 771;
};

struct ParticleSettings {
    /// Reads a particle dictionary; `name` is the file's name, for the log and for finding a
    /// texture file beside it. A non-dictionary logs one line and gives totalParticles 0.
    static ParticleSettings fromPlist(const PlistValue& plist, const std::string& name);

    int totalParticles = 0;
    float duration = -1.0f;     // seconds of emission; negative emits forever
    float emissionRate = 0.0f;  // particles per second (the file's: total / life)
    EmitterMode mode = EmitterMode::Gravity;
    ParticlePositionType positionType = ParticlePositionType::Free;

    Point sourcePosition;  // where the file places the emitter
    Point positionVariance;
    float angle = 0.0f, angleVariance = 0.0f;  // degrees, counter-clockwise from +x
    float life = 0.0f, lifeVariance = 0.0f;    // seconds

    Color4F startColor, startColorVariance{0, 0, 0, 0};
    Color4F endColor, endColorVariance{0, 0, 0, 0};
    float startSize = 0.0f, startSizeVariance = 0.0f;
    float endSize = -1.0f, endSizeVariance = 0.0f;     // -1: keeps the start size
    float startSpin = 0.0f, startSpinVariance = 0.0f;  // degrees
    float endSpin = 0.0f, endSpinVariance = 0.0f;

    // Gravity mode.
    Point gravity;
    float speed = 0.0f, speedVariance = 0.0f;
    float radialAcceleration = 0.0f, radialAccelerationVariance = 0.0f;
    float tangentialAcceleration = 0.0f, tangentialAccelerationVariance = 0.0f;
    bool rotationIsDirection = false;

    // Radius mode.
    float startRadius = 0.0f, startRadiusVariance = 0.0f;
    float endRadius = -1.0f, endRadiusVariance = 0.0f;             // -1: keeps the start radius
    float rotatePerSecond = 0.0f, rotatePerSecondVariance = 0.0f;  // degrees

    ParticleBlendFunc blendFunc;
    std::string textureFile;            // resource name of the texture, beside the plist
    std::vector<uint8_t> textureImage;  // picture bytes embedded in the file (decoded)
};

/// The particle count above which a file is refused (a guard against absurd numbers).
inline constexpr int kMaxParticlesPerSystem = 100000;

}  // namespace engine
