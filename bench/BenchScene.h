// The bench scene: a game-like frame on the 320 x 480 design frame, as the drawing benchmarks
// draw it: a background, the board, 64 gems of the gem sheet in one batch, 10 bitmap-font
// labels and a particle system of 100 additive sparks that never ends.
#pragma once

namespace engine {
class ParticleSystem;
class Scene;
class Sprite;
}  // namespace engine

struct BenchScene {
    engine::Scene* scene = nullptr;    // autoreleased
    engine::Sprite* moving = nullptr;  // the last gem
    engine::ParticleSystem* sparks = nullptr;
};

/// Makes the bench scene (loading the gem sheet when it is not loaded yet); with `everyFont`,
/// also a label in each of the game's other bitmap fonts and one in its system font.
BenchScene makeBenchScene(bool everyFont = false);
