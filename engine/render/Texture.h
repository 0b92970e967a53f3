// Texture: a picture ready for drawing. Pixels are decoded at once (as 0xAARRGGBB words) and
// kept for whichever draws them first: a software canvas (which has them premultiplied by their
// alpha, in place) or an SDL renderer (which gets them uploaded; the CPU copy is then freed), so
// pictures can be loaded before any renderer exists. An empty texture (0 x 0) draws nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/PixelCanvas.h"
#include "engine/render/TextureHeader.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {

class Texture : public Ref {
public:
    /// A texture holding `surface` (taken over; null gives an empty texture). Autoreleased.
    static Texture* createWithSurface(SDL_Surface* surface);
    /// A texture decoded from PNG or JPEG bytes; empty (after one log line) when they are not
    /// a picture or their header claims a size beyond pictureLimits(). `name` is for the log.
    /// Autoreleased.
    static Texture* createWithImageData(const uint8_t* data, size_t size, const std::string& name);
    /// The limits every decoded picture is held to (by default 4096 a side, 8 Mi pixels).
    static const PictureLimits& pictureLimits();
    static void setPictureLimits(const PictureLimits& limits);
    ~Texture() override;

    /// Width in pixels (0 when empty).
    int width() const { return width_; }
    /// Height in pixels (0 when empty).
    int height() const { return height_; }
    bool empty() const { return width_ == 0 || height_ == 0; }
    /// True when every pixel is fully opaque (such pictures need no blending).
    bool isOpaque() const { return opaque_; }
    /// A number no other texture of this run has had (addresses may be reused).
    uint64_t id() const { return id_; }

    /// The pixels, premultiplied, for a software canvas; no data when empty or uploaded.
    TexturePixels pixels();
    /// The SDL texture on `renderer`, uploaded on first use; null when empty, lost or kept for
    /// a software canvas.
    SDL_Texture* sdlTexture(SDL_Renderer* renderer);
    /// Forgets every texture living on `renderer` (called before that renderer is destroyed).
    static void releaseAllOn(SDL_Renderer* renderer);

private:
    explicit Texture(SDL_Surface* surface);

    SDL_Surface* pixels_ = nullptr;   // decoded pixels waiting for their first upload
    SDL_Texture* texture_ = nullptr;  // the uploaded copy
    SDL_Renderer* owner_ = nullptr;   // the renderer texture_ lives on
    uint64_t id_ = 0;
    int width_ = 0;
    int height_ = 0;
    bool opaque_ = false;
    std::vector<int> rowSpans_;   // premultiplied: each row's first and last-plus-one texel not 0
    bool premultiplied_ = false;  // pixels_ belong to software canvases
    bool refusedUpload_ = false;  // said once
};

}  // namespace engine
