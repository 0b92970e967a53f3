// Sprite: the quad is worked out when the frame or a flip changes; drawing only multiplies in
// the colour and hands the quad to the renderer.
#include "engine/render/Sprite.h"

#include <utility>

#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

namespace engine {

Sprite::Sprite() {
    setAnchorPoint({0.5f, 0.5f});
}

Sprite* Sprite::create() {
    return engine::create<Sprite>();
}

Sprite* Sprite::create(const std::string& file) {
    Sprite* sprite = create();
    Texture* texture = TextureCache::shared().get(file);
    // A missing picture leaves frame_ null, so the sprite keeps no picture and draw returns at
    // once.
    if (!texture->empty()) sprite->setSpriteFrame(SpriteFrame::create(texture));
    return sprite;
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    return createWithSpriteFrame(SpriteFrameCache::shared().spriteFrameByName(name));
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    Sprite* sprite = create();
    sprite->setSpriteFrame(frame);
    return sprite;
}

Sprite* Sprite::createWithTexture(Texture* texture) {
    return createWithSpriteFrame(texture ? SpriteFrame::create(texture) : nullptr);
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    frame_ = frame;
    // The untrimmed size is used, so trimming a picture does not move the anchor or the layout; a
    // null frame gives size zero.
    setContentSize(frame ? frame->originalSize() : Size());
    updateQuad();
}

void Sprite::setSpriteFrame(const std::string& name) {
    // An unknown name keeps the frame already shown, whereas createWithSpriteFrameName passes the
    // null on and gives an empty sprite.
    if (SpriteFrame* frame = SpriteFrameCache::shared().spriteFrameByName(name)) {
        setSpriteFrame(frame);
    }
}

Texture* Sprite::texture() const {
    return frame_ ? frame_->texture() : TextureCache::shared().emptyTexture();
}

void Sprite::setFlippedX(bool flipped) {
    flippedX_ = flipped;
    updateQuad();
}

void Sprite::setFlippedY(bool flipped) {
    flippedY_ = flipped;
    updateQuad();
}

void Sprite::updateQuad() {
    // quad_ keeps its old corners here; draw does not read them while frame_ is null.
    if (!frame_ || frame_->texture()->empty()) return;
    const Rect& r = frame_->rect();
    Size original = frame_->originalSize();
    float w = r.size.width, h = r.size.height;
    // The trimmed picture sits inside the original box, moved by the frame's offset.
    float x0 = (original.width - w) * 0.5f + frame_->offset().x;
    float y0 = (original.height - h) * 0.5f + frame_->offset().y;
    // A flip swaps the trimmed margins: with original width 100, w 60 and offset 10, x0 is 20 + 10
    // = 30, and flipped 100 - 30 - 60 = 10.
    if (flippedX_) x0 = original.width - x0 - w;
    if (flippedY_) y0 = original.height - y0 - h;
    quad_[0].position = {x0, y0};
    quad_[1].position = {x0 + w, y0};
    quad_[2].position = {x0, y0 + h};
    quad_[3].position = {x0 + w, y0 + h};

    float tw = static_cast<float>(frame_->texture()->width());
    float th = static_cast<float>(frame_->texture()->height());
    float left = r.origin.x / tw, top = r.origin.y / th;
    Point bl, br, tl, tr;
    if (frame_->isRotated()) {
        // Stored turned clockwise: the picture's left edge runs along the region's top.
        float right = (r.origin.x + h) / tw, bottom = (r.origin.y + w) / th;
        // The rect keeps the upright size, so the stored region is h wide and w high: a 40 x 20
        // picture covers 20 x 40 texels.
        bl = {left, top}, br = {left, bottom}, tl = {right, top}, tr = {right, bottom};
    } else {
        // Texture coordinates grow downwards while positions grow upwards, so the bottom corners
        // take the larger y.
        float right = (r.origin.x + w) / tw, bottom = (r.origin.y + h) / th;
        bl = {left, bottom}, br = {right, bottom}, tl = {left, top}, tr = {right, top};
    }
    // Swapping after the corners are assigned mirrors the picture as seen, whether or not it is
    // stored turned. The positions above only moved its box.
    if (flippedX_) std::swap(bl, br), std::swap(tl, tr);
    if (flippedY_) std::swap(bl, tl), std::swap(br, tr);
    quad_[0].texCoord = bl;
    quad_[1].texCoord = br;
    quad_[2].texCoord = tl;
    quad_[3].texCoord = tr;
}

void Sprite::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    // At opacity 0 either blend mode would leave the canvas unchanged, so nothing is queued.
    if (!frame_ || displayedOpacity() == 0) return;
    Color3B c = displayedColor();
    Color4B color{c.r, c.g, c.b, displayedOpacity()};
    // The colour goes into a copy, so a change of tint or opacity needs no updateQuad.
    TexturedVertex corners[4] = {quad_[0], quad_[1], quad_[2], quad_[3]};
    for (TexturedVertex& corner : corners) corner.color = color;
    renderer.drawQuad(frame_->texture(), blend_, nodeToWorld, corners);
}

}  // namespace engine
