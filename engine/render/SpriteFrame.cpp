/*
 * Makes frames that always have a texture: both factories end in the constructor, which puts the
 * cache's shared empty texture in place of null.
 */
#include "engine/render/SpriteFrame.h"

#include "engine/render/TextureCache.h"

namespace engine {

SpriteFrame::SpriteFrame(Texture* texture, const Rect& rect, bool rotated, Point offset,
                         Size originalSize)
    : texture_(texture ? texture : TextureCache::shared().emptyTexture()),
      rect_(rect),
      rotated_(rotated),
      offset_(offset),
      originalSize_(originalSize) {}

SpriteFrame* SpriteFrame::create(Texture* texture, const Rect& rect, bool rotated, Point offset,
                                 Size originalSize) {
    return autoreleased(new SpriteFrame(texture, rect, rotated, offset, originalSize));
}

SpriteFrame* SpriteFrame::create(Texture* texture) {
    // A null texture gives a 0 x 0 rectangle and size, matching the empty texture the constructor
    // will use.
    float w = texture ? static_cast<float>(texture->width()) : 0.0f;
    float h = texture ? static_cast<float>(texture->height()) : 0.0f;
    return create(texture, {0.0f, 0.0f, w, h}, false, {}, {w, h});
}

}  // namespace engine
