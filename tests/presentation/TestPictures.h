// TestPictures: plain pictures and a block font that a test writes into its own directory, so
// screens can be built without the generated resource pack.
#pragma once

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Geometry.h"

/// Writes `dir`/`name` as a w x h PNG filled with `color`; false when it cannot.
inline bool writePng(const std::string& dir, const std::string& name, int w, int h,
                     engine::Color4B color) {
    const std::string path = (std::filesystem::path(dir) / name).string();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return false;
    SDL_FillRect(surface, nullptr,
                 SDL_MapRGBA(surface->format, color.r, color.g, color.b, color.a));
    bool saved = IMG_SavePNG(surface, path.c_str()) == 0;
    SDL_FreeSurface(surface);
    return saved;
}

/// Writes `dir`/`name`.fnt and its page: capital letters, each a 10 x 12 block advancing 12.
inline bool writeBlockFont(const std::string& dir, const std::string& name) {
    std::ofstream fnt(std::filesystem::path(dir) / (name + ".fnt"));
    fnt << "info face=\"Blocks\" size=16\n"
        << "common lineHeight=16 base=12 scaleW=16 scaleH=16 pages=1\n"
        << "page id=0 file=\"" << name << ".png\"\n"
        << "chars count=26\n";
    for (int code = 'A'; code <= 'Z'; ++code) {
        fnt << "char id=" << code
            << " x=0 y=0 width=10 height=12 xoffset=0 yoffset=0 xadvance=12 page=0\n";
    }
    return fnt.good() && writePng(dir, name + ".png", 16, 16, {255, 255, 255, 255});
}
