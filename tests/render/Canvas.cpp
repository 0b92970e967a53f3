/*
 * Draws a node tree into an off-screen SDL surface and measures the pixels read back from it. The
 * renderer is built on the canvas's surface, so the surface is created first and freed last. A
 * test calls draw, takes the pixels and hands them to average or inkShare, while near compares
 * colours within a tolerance. savePicture stands apart from drawing and writes picture files.
 */
#include "render/Canvas.h"

#include <SDL_image.h>

#include <cstdlib>

Canvas::Canvas(int width, int height)
    : surface_(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888)),
      renderer_(new engine::Renderer(surface_)) {}

Canvas::~Canvas() {
    delete renderer_;
    SDL_FreeSurface(surface_);
}

bool Canvas::draw(engine::Node* root) {
    renderer_->beginFrame();
    root->visit(*renderer_, engine::AffineTransform::identity());
    return renderer_->endFrame();
}

engine::Color4B average(const engine::Pixels& pixels, int x, int y, int width, int height) {
    long sum[4] = {0, 0, 0, 0};
    long n = 0;
    for (int j = y; j < y + height; ++j) {
        for (int i = x; i < x + width; ++i, ++n) {
            engine::Color4B c = pixels.at(i, j);
            sum[0] += c.r, sum[1] += c.g, sum[2] += c.b, sum[3] += c.a;
        }
    }
    // An empty rectangle gives transparent black instead of a division by zero.
    if (n == 0) return {0, 0, 0, 0};
    return {static_cast<uint8_t>(sum[0] / n), static_cast<uint8_t>(sum[1] / n),
            static_cast<uint8_t>(sum[2] / n), static_cast<uint8_t>(sum[3] / n)};
}

bool near(engine::Color4B a, engine::Color4B b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

float inkShare(const engine::Pixels& pixels, int x, int y, int width, int height) {
    int ink = 0;
    for (int j = y; j < y + height; ++j) {
        for (int i = x; i < x + width; ++i) {
            engine::Color4B c = pixels.at(i, j);
            // The sum must exceed 60, so (20, 20, 20) still counts as black.
            if (c.r + c.g + c.b > 60) ++ink;
        }
    }
    return width * height > 0 ? static_cast<float>(ink) / static_cast<float>(width * height) : 0;
}

// Takes over `surface` and frees it even when saving fails, so the caller must not use it
// afterwards.
bool savePicture(SDL_Surface* surface, const std::string& path, bool jpeg) {
    bool saved =
        (jpeg ? IMG_SaveJPG(surface, path.c_str(), 95) : IMG_SavePNG(surface, path.c_str())) == 0;
    SDL_FreeSurface(surface);
    return saved;
}
