// PictureBytes: small real PNG and JPEG files made in memory, and the same with a header that
// claims another size (its checksum made right), for tests of what a picture may cost.
#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace picture_bytes {

/// A w x h opaque picture encoded as "PNG" or "JPG" through SDL_image; empty when it cannot be.
inline std::vector<uint8_t> encode(const char* format, int w, int h) {
    std::vector<uint8_t> bytes(static_cast<size_t>(w) * h * 4 + 65536);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_RWops* out = SDL_RWFromMem(bytes.data(), static_cast<int>(bytes.size()));
    bool saved = false;
    if (surface && out) {
        SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 200, 100, 50, 255));
        saved = std::string(format) == "PNG" ? IMG_SavePNG_RW(surface, out, 0) == 0
                                             : IMG_SaveJPG_RW(surface, out, 0, 90) == 0;
    }
    bytes.resize(saved ? static_cast<size_t>(SDL_RWtell(out)) : 0);
    if (out) SDL_RWclose(out);
    if (surface) SDL_FreeSurface(surface);
    return bytes;
}

inline void putBigEndian(uint8_t* at, uint32_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i, value >>= 8) at[i] = static_cast<uint8_t>(value);
}

/// `png` with its IHDR claiming w x h, the chunk's CRC recomputed so a decoder believes it.
inline std::vector<uint8_t> pngClaiming(std::vector<uint8_t> png, uint32_t w, uint32_t h) {
    putBigEndian(&png[16], w, 4);
    putBigEndian(&png[20], h, 4);
    putBigEndian(&png[29], static_cast<uint32_t>(crc32(0, &png[12], 17)), 4);
    return png;
}

/// `jpeg` with its first frame header claiming w x h.
inline std::vector<uint8_t> jpegClaiming(std::vector<uint8_t> jpeg, uint16_t w, uint16_t h) {
    for (size_t at = 2; at + 9 < jpeg.size();) {
        const uint8_t marker = jpeg[at + 1];
        if (marker >= 0xc0 && marker <= 0xc2) {
            putBigEndian(&jpeg[at + 5], h, 2);
            putBigEndian(&jpeg[at + 7], w, 2);
            break;
        }
        at += 2 + (jpeg[at + 2] << 8 | jpeg[at + 3]);
    }
    return jpeg;
}

}  // namespace picture_bytes
