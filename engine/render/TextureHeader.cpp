// PNG: the signature, then the IHDR chunk with width and height. JPEG: SOI, then segments
// walked by their lengths up to the first frame header (SOFn), the one the decoder uses; bytes
// where a marker belongs end the walk, since a decoder would skip them and might read another.
#include "engine/render/TextureHeader.h"

#include <cstring>

namespace engine {
namespace {

uint32_t bigEndian32(const uint8_t* p) {
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}

uint16_t bigEndian16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] << 8 | p[1]);
}

PictureHeader readPng(const uint8_t* data, size_t size) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    PictureHeader header;
    if (size < 24 || std::memcmp(data, kSignature, 8) != 0) return header;
    if (std::memcmp(data + 12, "IHDR", 4) != 0) return header;
    header.format = PictureFormat::png;
    header.width = bigEndian32(data + 16);
    header.height = bigEndian32(data + 20);
    return header;
}

// Frame headers: C0-CF but for DHT (C4), JPG (C8) and DAC (CC).
bool isFrameHeader(uint8_t marker) {
    return marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
}

// Markers that stand alone, without a length: TEM and the restart markers.
bool standsAlone(uint8_t marker) {
    return marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7);
}

PictureHeader readJpeg(const uint8_t* data, size_t size) {
    PictureHeader header;
    if (size < 4 || data[0] != 0xff || data[1] != 0xd8) return header;
    size_t at = 2;
    while (at < size) {
        if (data[at] != 0xff) return header;
        while (at < size && data[at] == 0xff) ++at;  // fill bytes before a marker
        if (at >= size) return header;
        const uint8_t marker = data[at++];
        if (standsAlone(marker)) continue;
        if (marker == 0xd8 || marker == 0xd9 || marker == 0xda || at + 2 > size) return header;
        const size_t length = bigEndian16(data + at);
        if (length < 2) return header;
        if (isFrameHeader(marker)) {
            // length, precision, height, width
            if (length < 7 || at + 7 > size) return header;
            header.format = PictureFormat::jpeg;
            header.height = bigEndian16(data + at + 3);
            header.width = bigEndian16(data + at + 5);
            return header;
        }
        at += length;
    }
    return header;
}

}  // namespace

PictureHeader readPictureHeader(const uint8_t* data, size_t size) {
    if (!data) return {};
    PictureHeader header = readPng(data, size);
    return header.format == PictureFormat::unknown ? readJpeg(data, size) : header;
}

}  // namespace engine
