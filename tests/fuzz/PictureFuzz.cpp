// Fuzzes picture decoding: any bytes give a texture within the picture limits or the empty one,
// and a header's claimed size is read without reading past the bytes. The limits are small
// here, so no input can make the fuzzer decode more than a small picture.
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/render/Texture.h"
#include "support/FuzzTarget.h"

LUMORA_FUZZ_TARGET(picture) {
    engine::setLogToStderr(false);
    const engine::PictureLimits saved = engine::Texture::pictureLimits();
    const engine::PictureLimits small{256, 256 * 256};
    engine::Texture::setPictureLimits(small);
    const engine::PictureHeader header = engine::readPictureHeader(data, size);
    engine::Texture* texture = engine::Texture::createWithImageData(data, size, "fuzz");
    if (!texture->empty()) {
        if (!small.allow(texture->width(), texture->height())) __builtin_trap();
        if (texture->width() != header.width || texture->height() != header.height)
            __builtin_trap();
    }
    engine::AutoreleasePool::shared().drain();
    engine::Texture::setPictureLimits(saved);
    engine::setLogToStderr(true);
    return 0;
}
