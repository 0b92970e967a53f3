#include "Autoplay.h"

#include <random>

std::unique_ptr<DemoPlayer> startAutoplay(Options& options) {
    const uint64_t seed = options.seedGiven ? options.seed : std::random_device()();
    auto demo = std::make_unique<DemoPlayer>(seed, egSwap);
    egGameType type = static_cast<egGameType>(options.startGameType);
    if (options.start.empty()) {
        options.start = demo->nextUnit() < 0.5 ? "race" : "zen";
        type = static_cast<egGameType>(1 + static_cast<int>(demo->nextUnit() * 3) % 3);
    }
    if (type == 0) type = static_cast<egGameType>(1 + static_cast<int>(demo->nextUnit() * 3) % 3);
    options.startGameType = 0;  // pressed by the demo's own touch
    demo = std::make_unique<DemoPlayer>(seed ^ 0x9E3779B97F4A7C15ull, type);
    DemoPlayer::prepareProfile();
    demo->start();
    return demo;
}
