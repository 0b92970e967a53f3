// TextureHeader: the size a PNG or JPEG picture claims, read from its header before any pixel
// is decoded, and the limits a picture is held to. A picture's bytes are untrusted: a small
// file can claim a size whose pixels would take gigabytes, so the claim is checked first.
#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

enum class PictureFormat { unknown, png, jpeg };

/// What a picture's header says about it.
struct PictureHeader {
    PictureFormat format = PictureFormat::unknown;
    int64_t width = 0;
    int64_t height = 0;
};

/// The largest picture decoded: a side above maxSide or a total above maxPixels is refused.
struct PictureLimits {
    int64_t maxSide = 4096;
    int64_t maxPixels = int64_t{4096} * 2048;  // 32 MiB of pixels at four bytes each

    bool allow(int64_t width, int64_t height) const {
        return width > 0 && height > 0 && width <= maxSide && height <= maxSide &&
               width * height <= maxPixels;
    }
};

/// The format and claimed size of PNG or JPEG bytes; format unknown (size 0 x 0) when the bytes
/// start neither, or when a JPEG's segments end before its frame header.
PictureHeader readPictureHeader(const uint8_t* data, size_t size);

}  // namespace engine
