// TextureCache: loads through FileUtils (which logs a missing file) and SDL_image.
#include "engine/render/TextureCache.h"

#include "engine/files/FileUtils.h"

namespace engine {

TextureCache& TextureCache::shared() {
    static TextureCache instance;
    return instance;
}

Texture* TextureCache::emptyTexture() {
    if (!empty_) empty_ = Texture::createWithSurface(nullptr);
    return empty_.get();
}

Texture* TextureCache::get(const std::string& name) {
    if (Texture* texture = find(name)) return texture;
    FileRead outcome = FileRead::ok;
    std::vector<uint8_t> bytes = FileUtils::shared().readFile(name, &outcome);
    // A file that cannot be had has been logged by readFile; a broken picture is logged here.
    Texture* texture = outcome != FileRead::ok
                           ? emptyTexture()
                           : Texture::createWithImageData(bytes.data(), bytes.size(), name);
    textures_.emplace(name, texture);
    return texture;
}

Texture* TextureCache::addImageData(const std::string& key, const uint8_t* data, size_t size) {
    if (Texture* texture = find(key)) return texture;
    Texture* texture = Texture::createWithImageData(data, size, key);
    textures_.emplace(key, texture);
    return texture;
}

Texture* TextureCache::find(const std::string& key) const {
    auto it = textures_.find(key);
    return it == textures_.end() ? nullptr : it->second.get();
}

void TextureCache::remove(const std::string& key) {
    textures_.erase(key);
}

void TextureCache::removeAll() {
    textures_.clear();
}

}  // namespace engine
