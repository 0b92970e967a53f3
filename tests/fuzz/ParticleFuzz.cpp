// Fuzz target: any bytes as a particle property list. Reading, building the system, stepping
// it and writing its vertices must never crash, hang or write out of bounds.
#include <algorithm>
#include <vector>

#include "engine/core/Log.h"
#include "engine/files/Plist.h"
#include "engine/particles/ParticleSettings.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/TextureCache.h"
#include "support/FuzzTarget.h"

LUMORA_FUZZ_TARGET(particle) {
    engine::setLogToStderr(false);
    engine::ParticleSettings settings = engine::ParticleSettings::fromPlist(
        engine::PlistValue::parse(data, size, "fuzz.plist"), "fuzz.plist");
    // Bound the pool so one input cannot take the fuzzer's memory.
    settings.totalParticles = std::min(settings.totalParticles, 2000);
    engine::RefPtr<engine::ParticleSystem> system(
        engine::ParticleSystem::createWithSettings(settings, "fuzz.plist"));
    std::vector<engine::TexturedVertex> vertices(system->totalParticles() * 6);
    for (int frame = 0; frame < 30; ++frame) {
        system->update(1.0f / 60.0f);
        system->writeVertices(vertices.data(), vertices.size(), system->nodeToWorldTransform());
    }
    // Each input starts afresh: no cached textures, nothing left in the pool.
    system = engine::RefPtr<engine::ParticleSystem>();
    engine::TextureCache::shared().removeAll();
    engine::AutoreleasePool::shared().drain();
    engine::setLogToStderr(true);
    return 0;
}
