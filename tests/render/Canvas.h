// Canvas: the engine's software canvas drawing into a surface of its own, with the helpers
// the drawing tests share: draw a node tree as one frame, read regions back, write fixtures.
#pragma once

#include <SDL.h>

#include <string>

#include "engine/core/Geometry.h"
#include "engine/core/Node.h"
#include "engine/render/Renderer.h"

class Canvas {
public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    engine::Renderer& renderer() { return *renderer_; }
    /// Draws `root` (and its tree) as one frame; true when the frame was sent to SDL.
    bool draw(engine::Node* root);
    /// The canvas as it stands.
    engine::Pixels pixels() const { return renderer_->readPixels(); }

private:
    SDL_Surface* surface_;
    engine::Renderer* renderer_;
};

/// The average colour of the canvas rectangle (x, y from the lower left).
engine::Color4B average(const engine::Pixels& pixels, int x, int y, int width, int height);
/// True when each colour channel of `a` (alpha aside) is within `tolerance` of `b`'s.
bool near(engine::Color4B a, engine::Color4B b, int tolerance = 8);
/// Share of pixels in the rectangle that are not black ("ink").
float inkShare(const engine::Pixels& pixels, int x, int y, int width, int height);

/// A picture of width x height, painted by `paint(x, y)` (y from the top), saved as PNG.
template <class Paint>
bool writePicture(const std::string& path, int width, int height, Paint paint, bool jpeg = false);
bool savePicture(SDL_Surface* surface, const std::string& path, bool jpeg);

template <class Paint>
bool writePicture(const std::string& path, int width, int height, Paint paint, bool jpeg) {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ABGR8888);
    if (!surface) return false;
    auto* row = static_cast<uint8_t*>(surface->pixels);
    for (int y = 0; y < height; ++y, row += surface->pitch) {
        for (int x = 0; x < width; ++x) {
            engine::Color4B c = paint(x, y);
            uint8_t* p = row + x * 4;
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    }
    return savePicture(surface, path, jpeg);
}
