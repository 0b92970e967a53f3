// TextureCache: every picture loaded once, by resource name or absolute path. A picture that
// is missing or undecodable is logged once and answered with the shared empty texture.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/Texture.h"

namespace engine {

class TextureCache {
public:
    static TextureCache& shared();

    /// The texture of the picture `name` (a resource name or an absolute path), loaded on
    /// first use; the empty texture, after one log line for the name, when it cannot be had.
    Texture* get(const std::string& name);
    /// The texture decoded from picture bytes, kept under `key` (pictures embedded in data).
    Texture* addImageData(const std::string& key, const uint8_t* data, size_t size);
    /// The texture kept under `key`, or null (no loading).
    Texture* find(const std::string& key) const;
    /// The shared 0 x 0 texture.
    Texture* emptyTexture();
    /// Drops the cache's hold on `key` (nodes still drawing it keep it alive).
    void remove(const std::string& key);
    /// Drops every texture and every remembered failure.
    void removeAll();
    /// Number of textures held.
    size_t size() const { return textures_.size(); }

private:
    std::unordered_map<std::string, RefPtr<Texture>> textures_;  // failures map to the empty one
    RefPtr<Texture> empty_;
};

}  // namespace engine
