/*
 * Turns a parsed property list into plain emitter values, key by key, with a fallback where a key
 * is missing or unusable. Float values pass through finite, and color puts a colour together from
 * four separate keys. The picture can come as the name of a neighbouring file, as base64 text
 * inside the list, or both; embedded bytes are inflated when isCompressed recognises their header.
 * Choosing between the two pictures is left to the user of the settings.
 */
#include "engine/particles/ParticleSettings.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/files/Plist.h"

namespace engine {

namespace {

// The largest embedded picture accepted once inflated (a guard against inflation bombs).
constexpr size_t kMaxEmbeddedImageBytes = 16u << 20;

// Inflates gzip or zlib data into `out`; false when the data is not complete and valid.
bool inflateBytes(const std::vector<uint8_t>& in, std::vector<uint8_t>& out) {
    // Zeroed so that zlib uses its own allocators.
    z_stream stream{};
    if (inflateInit2(&stream, 32 + MAX_WBITS) != Z_OK) return false;  // 32: detect gzip/zlib
    stream.next_in = const_cast<Bytef*>(in.data());
    stream.avail_in = static_cast<uInt>(in.size());
    out.clear();
    uint8_t buffer[16384];
    int status = Z_OK;
    while (status == Z_OK) {
        stream.next_out = buffer;
        stream.avail_out = sizeof buffer;
        status = inflate(&stream, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END) break;
        out.insert(out.end(), buffer, buffer + (sizeof buffer - stream.avail_out));
        // Checked after the append, so out can pass the limit by at most one buffer; even a stream
        // that has just finished is then rejected.
        if (out.size() > kMaxEmbeddedImageBytes) status = Z_MEM_ERROR;
        // Input used up with output room to spare means the stream was cut short. A full buffer
        // may leave output waiting inside zlib, so that case goes round again.
        if (status == Z_OK && stream.avail_in == 0 && stream.avail_out != 0) status = Z_BUF_ERROR;
    }
    inflateEnd(&stream);
    return status == Z_STREAM_END;
}

// True for a gzip or zlib stream header.
bool isCompressed(const std::vector<uint8_t>& bytes) {
    if (bytes.size() < 2) return false;
    if (bytes[0] == 0x1f && bytes[1] == 0x8b) return true;
    // A zlib header has 8 in its low four bits, and its two bytes, read high byte first, divide by
    // 31: 0x78 0x9c is 30876, or 31 * 996. A PNG picture starts with 0x89 and fails the first
    // test.
    return (bytes[0] & 0x0f) == 8 && ((bytes[0] << 8) | bytes[1]) % 31 == 0;
}

// asFloat covers missing keys; the isfinite test also replaces NaN and infinity, which would
// spread into the values computed from them.
float finite(const PlistValue& value, float fallback) {
    float number = value.asFloat(fallback);
    return std::isfinite(number) ? number : fallback;
}

Color4F color(const PlistValue& plist, const char* prefix, Color4F fallback) {
    std::string key(prefix);
    size_t length = key.size();
    // Cuts the key back to the prefix before adding the channel, so startColor gives
    // startColorRed, then startColorGreen. A missing channel falls back alone.
    auto channel = [&](const char* name, float value) {
        key.resize(length);
        key += name;
        return finite(plist[key], value);
    };
    return {channel("Red", fallback.r), channel("Green", fallback.g), channel("Blue", fallback.b),
            channel("Alpha", fallback.a)};
}

}  // namespace

ParticleSettings ParticleSettings::fromPlist(const PlistValue& plist, const std::string& name) {
    ParticleSettings s;
    if (!plist.isDict()) {
        // A missing or malformed file has already been logged by the reader.
        if (!plist.isNone()) log("particle file %s: not a dictionary", name.c_str());
        return s;
    }
    auto number = [&](const char* key, float fallback) { return finite(plist[key], fallback); };

    int64_t total = plist["maxParticles"].asInteger(0);
    // Tested as 64 bits, before the narrowing to int, so a huge number is clamped to the limit and
    // cannot wrap to a small one.
    if (total < 0 || total > kMaxParticlesPerSystem) {
        log("particle file %s: maxParticles %lld out of range", name.c_str(),
            static_cast<long long>(total));
        total = std::clamp<int64_t>(total, 0, kMaxParticlesPerSystem);
    }
    s.totalParticles = static_cast<int>(total);
    s.duration = number("duration", -1.0f);
    s.mode = plist["emitterType"].asInteger(0) == 1 ? EmitterMode::Radius : EmitterMode::Gravity;
    int64_t positionType = plist["positionType"].asInteger(0);
    if (positionType >= 0 && positionType <= 2) {
        s.positionType = static_cast<ParticlePositionType>(positionType);
    }

    s.sourcePosition = {number("sourcePositionx", 0), number("sourcePositiony", 0)};
    s.positionVariance = {number("sourcePositionVariancex", 0),
                          number("sourcePositionVariancey", 0)};
    s.angle = number("angle", 0);
    s.angleVariance = number("angleVariance", 0);
    s.life = number("particleLifespan", 0);
    s.lifeVariance = number("particleLifespanVariance", 0);
    // This rate keeps the pool about full: 200 particles living 2 seconds need 100 a second. A
    // life of zero or less gives rate 0, and update then emits nothing.
    s.emissionRate = s.life > 0 ? static_cast<float>(s.totalParticles) / s.life : 0.0f;

    s.startColor = color(plist, "startColor", s.startColor);
    s.startColorVariance = color(plist, "startColorVariance", s.startColorVariance);
    s.endColor = color(plist, "finishColor", s.endColor);
    s.endColorVariance = color(plist, "finishColorVariance", s.endColorVariance);
    s.startSize = number("startParticleSize", 0);
    s.startSizeVariance = number("startParticleSizeVariance", 0);
    // The fallback is the mark initParticle tests for; an explicit 0 shrinks particles to nothing
    // instead.
    s.endSize = number("finishParticleSize", -1);
    s.endSizeVariance = number("finishParticleSizeVariance", 0);
    s.startSpin = number("rotationStart", 0);
    s.startSpinVariance = number("rotationStartVariance", 0);
    s.endSpin = number("rotationEnd", 0);
    s.endSpinVariance = number("rotationEndVariance", 0);

    s.gravity = {number("gravityx", 0), number("gravityy", 0)};
    s.speed = number("speed", 0);
    s.speedVariance = number("speedVariance", 0);
    s.radialAcceleration = number("radialAcceleration", 0);
    s.radialAccelerationVariance = number("radialAccelVariance", 0);
    s.tangentialAcceleration = number("tangentialAcceleration", 0);
    s.tangentialAccelerationVariance = number("tangentialAccelVariance", 0);
    s.rotationIsDirection = plist["rotationIsDir"].asBool(false);

    // maxRadius is the start and minRadius the end, so 100 and 0 move particles in to the centre.
    s.startRadius = number("maxRadius", 0);
    s.startRadiusVariance = number("maxRadiusVariance", 0);
    s.endRadius = number("minRadius", 0);
    s.endRadiusVariance = number("minRadiusVariance", 0);
    s.rotatePerSecond = number("rotatePerSecond", 0);
    s.rotatePerSecondVariance = number("rotatePerSecondVariance", 0);

    s.blendFunc.source = static_cast<int>(plist["blendFuncSource"].asInteger(770));
    s.blendFunc.destination = static_cast<int>(plist["blendFuncDestination"].asInteger(771));

    if (const std::string& file = plist["textureFileName"].asString(); !file.empty()) {
        s.textureFile = FileUtils::siblingName(name, file);
        if (s.textureFile.empty()) {
            log("particle file %s: texture name %s refused", name.c_str(), file.c_str());
        }
    }
    if (const std::string& embedded = plist["textureImageData"].asString(); !embedded.empty()) {
        std::vector<uint8_t> packed;
        bool decoded = decodeBase64(embedded, packed);
        if (decoded && isCompressed(packed)) {
            decoded = inflateBytes(packed, s.textureImage);
        } else if (decoded) {
            s.textureImage = std::move(packed);  // a plain picture, not compressed
        }
        if (!decoded) {
            log("particle file %s: textureImageData is not base64 picture data", name.c_str());
            // A failed inflation can leave part of a picture behind, which textureOf would take
            // for a usable one.
            s.textureImage.clear();
        }
    }
    return s;
}

}  // namespace engine
