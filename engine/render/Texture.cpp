// Texture: decoding through SDL_image, lazy upload, and a registry of live textures so that a
// renderer going away can take its SDL textures with it without leaving any dangling.
#include "engine/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <span>
#include <vector>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "engine/core/Log.h"

namespace engine {
namespace {

PictureLimits& currentLimits() {
    static PictureLimits current;
    return current;
}

std::vector<Texture*>& liveTextures() {
    // Never destroyed: textures held by other statics (the cache) go after it at exit.
    static auto* textures = new std::vector<Texture*>();
    return *textures;
}

// True when no pixel of `surface` lets anything through.
bool allOpaque(SDL_Surface* surface) {
    const SDL_PixelFormat* format = surface->format;
    if (format->palette || surface->flags & SDL_RLEACCEL) return false;  // keys, palettes: blend
    if (format->Amask == 0) return SDL_HasColorKey(surface) == SDL_FALSE;
    if (format->BytesPerPixel != 4) return false;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
    bool opaque = true;
    const auto* row = static_cast<const uint8_t*>(surface->pixels);
    for (int y = 0; opaque && y < surface->h; ++y, row += surface->pitch) {
        const auto* pixel = reinterpret_cast<const uint32_t*>(row);
        for (int x = 0; x < surface->w; ++x) {
            if ((pixel[x] & format->Amask) != format->Amask) {
                opaque = false;
                break;
            }
        }
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    return opaque;
}

void initImageLoaders() {
    static bool done = false;
    if (!done) {
        IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
#ifdef __GLIBC__
        // Pictures come and go in buffers of megabytes (a decoded picture, its converted copy):
        // each keeps a mapping of its own, given back when freed. Left to itself, glibc raises
        // this threshold after the first large free and keeps freed megabytes in the heap.
        mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
        done = true;
    }
}

}  // namespace

Texture::Texture(SDL_Surface* surface) : pixels_(surface) {
    static uint64_t lastId = 0;
    id_ = ++lastId;
    if (pixels_ && pixels_->format->format != SDL_PIXELFORMAT_ARGB8888) {
        // One layout for every picture, the one a software canvas draws from.
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(pixels_, SDL_PIXELFORMAT_ARGB8888, 0);
        if (!converted)
            log("cannot convert a %d x %d picture: %s", pixels_->w, pixels_->h, SDL_GetError());
        SDL_FreeSurface(pixels_);
        pixels_ = converted;
    }
    if (pixels_) {
        width_ = pixels_->w;
        height_ = pixels_->h;
        opaque_ = allOpaque(pixels_);
    }
    liveTextures().push_back(this);
}

Texture::~Texture() {
    auto& live = liveTextures();
    live.erase(std::find(live.begin(), live.end(), this));
    if (texture_) SDL_DestroyTexture(texture_);
    if (pixels_) SDL_FreeSurface(pixels_);
}

Texture* Texture::createWithSurface(SDL_Surface* surface) {
    return autoreleased(new Texture(surface));
}

const PictureLimits& Texture::pictureLimits() {
    return currentLimits();
}

void Texture::setPictureLimits(const PictureLimits& limits) {
    currentLimits() = limits;
}

Texture* Texture::createWithImageData(const uint8_t* data, size_t size, const std::string& name) {
    const PictureHeader header = readPictureHeader(data, size);
    if (header.format == PictureFormat::unknown || size > static_cast<size_t>(INT32_MAX)) {
        log("missing resource: %s (not a picture: no PNG or JPEG header)", name.c_str());
        return createWithSurface(nullptr);
    }
    const PictureLimits& allowed = currentLimits();
    if (!allowed.allow(header.width, header.height)) {
        log("missing resource: %s (claims %lld x %lld pixels; at most %lld a side and %lld in all)",
            name.c_str(), static_cast<long long>(header.width),
            static_cast<long long>(header.height), static_cast<long long>(allowed.maxSide),
            static_cast<long long>(allowed.maxPixels));
        return createWithSurface(nullptr);
    }
    initImageLoaders();
    const char* type = header.format == PictureFormat::png ? "PNG" : "JPG";
    SDL_Surface* surface =
        IMG_LoadTyped_RW(SDL_RWFromConstMem(data, static_cast<int>(size)), 1, type);
    if (!surface) log("missing resource: %s (not a picture: %s)", name.c_str(), IMG_GetError());
    return createWithSurface(surface);
}

TexturePixels Texture::pixels() {
    if (!pixels_) return {};
    auto* words = static_cast<uint32_t*>(pixels_->pixels);
    const int stride = pixels_->pitch / 4;
    if (!premultiplied_ && !opaque_) {
        rowSpans_.resize(static_cast<size_t>(height_) * 2);
        for (int y = 0; y < height_; ++y) {
            const std::span row(words + static_cast<ptrdiff_t>(y) * stride, width_);
            for (uint32_t& pixel : row) {
                const uint32_t a = pixel >> 24;
                auto times = [a](uint32_t channel) { return (channel * a + 127) / 255; };
                pixel = a << 24 | times((pixel >> 16) & 255) << 16 |
                        times((pixel >> 8) & 255) << 8 | times(pixel & 255);
            }
            int first = 0, last = width_;
            while (first < last && row[first] == 0) ++first;
            while (last > first && row[last - 1] == 0) --last;
            rowSpans_[2 * y] = first, rowSpans_[2 * y + 1] = last;
        }
    }
    premultiplied_ = true;
    return {words, width_, height_, stride, id_, rowSpans_.empty() ? nullptr : rowSpans_.data()};
}

SDL_Texture* Texture::sdlTexture(SDL_Renderer* renderer) {
    if (texture_ && owner_ == renderer) return texture_;
    if (!pixels_) return nullptr;  // empty, or uploaded to a renderer that is gone
    if (premultiplied_) {
        if (!refusedUpload_)
            log("cannot upload a %d x %d texture: a software canvas has it", width_, height_);
        refusedUpload_ = true;
        return nullptr;
    }
    texture_ = SDL_CreateTextureFromSurface(renderer, pixels_);
    if (!texture_) {
        log("cannot upload a %d x %d texture: %s", width_, height_, SDL_GetError());
        return nullptr;
    }
    owner_ = renderer;
    SDL_FreeSurface(pixels_);
    pixels_ = nullptr;
    return texture_;
}

void Texture::releaseAllOn(SDL_Renderer* renderer) {
    for (Texture* texture : liveTextures()) {
        if (texture->texture_ && texture->owner_ == renderer) {
            SDL_DestroyTexture(texture->texture_);
            texture->texture_ = nullptr;
            texture->owner_ = nullptr;
        }
    }
}

}  // namespace engine
