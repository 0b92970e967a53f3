// TestJpeg: the bytes of a small JPEG of one colour, as a picture server would send them.
#pragma once

#include <SDL.h>
#include <SDL_image.h>

#include <string>
#include <vector>

#include "engine/core/Geometry.h"

/// A w x h JPEG filled with `color` (empty when SDL_image cannot write one).
inline std::string solidJpeg(int w, int h, engine::Color3B color) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
    if (!surface) return {};
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, color.r, color.g, color.b));
    std::vector<char> buffer(64 * 1024 + static_cast<std::size_t>(w) * h * 3);
    SDL_RWops* out = SDL_RWFromMem(buffer.data(), static_cast<int>(buffer.size()));
    const bool saved = out && IMG_SaveJPG_RW(surface, out, 0, 95) == 0;
    const Sint64 size = out ? SDL_RWtell(out) : 0;
    if (out) SDL_RWclose(out);
    SDL_FreeSurface(surface);
    return saved ? std::string(buffer.data(), static_cast<std::size_t>(size)) : std::string();
}
