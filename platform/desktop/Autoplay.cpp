/*
 * Settles the run's seed, mode and control type, drawing what the options leave open, then readies
 * the profile before starting the player.
 */
#include "Autoplay.h"

#include <random>

#include "demo/DemoRandom.h"

std::unique_ptr<DemoPlayer> startAutoplay(Options& options) {
    const uint64_t seed = options.seedGiven ? options.seed : std::random_device()();
    DemoRandom choice(seed);
    if (options.start.empty()) options.start = choice.below(2) ? "zen" : "race";
    const int type = options.startGameType ? options.startGameType : 1 + choice.below(3);
    options.startGameType = 0;  // pressed by the demo's own touch
    // XOR gives the player another seed than the one `choice` used.
    auto demo =
        std::make_unique<DemoPlayer>(seed ^ 0x9E3779B97F4A7C15ull, static_cast<egGameType>(type));
    DemoPlayer::prepareProfile();
    demo->start();
    return demo;
}
