// Sprite: a node that draws one picture (a whole texture or a sprite frame) as a quad, tinted
// by its displayed colour and opacity. Its content size is the picture's untrimmed size; a
// sprite whose picture is missing is empty and draws nothing.
#pragma once

#include <string>

#include "engine/core/Node.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrame.h"

namespace engine {

class Sprite : public Node {
public:
    /// Anchored at its centre, like every picture and text.
    Sprite();
    /// A sprite of the picture `file` (resource name or absolute path). Autoreleased; empty
    /// (after one log line) when the picture is missing.
    static Sprite* create(const std::string& file);
    /// A sprite without a picture. Autoreleased.
    static Sprite* create();
    /// A sprite of the loaded sprite frame `name`; empty (logged) when there is none.
    static Sprite* createWithSpriteFrameName(const std::string& name);
    /// A sprite of `frame` (null: empty). Autoreleased.
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    /// A sprite of the whole of `texture`. Autoreleased.
    static Sprite* createWithTexture(Texture* texture);

    /// Shows `frame` (null: nothing); the content size becomes its original size.
    void setSpriteFrame(SpriteFrame* frame);
    /// Shows the loaded sprite frame `name`, if there is one.
    void setSpriteFrame(const std::string& name);
    /// The frame shown (null when empty).
    SpriteFrame* spriteFrame() const { return frame_.get(); }
    /// True when `frame` is the frame shown.
    bool isFrameDisplayed(const SpriteFrame* frame) const { return frame_.get() == frame; }
    /// The texture drawn from (the empty texture when none).
    Texture* texture() const;

    bool isFlippedX() const { return flippedX_; }
    bool isFlippedY() const { return flippedY_; }
    /// Mirrors the picture left to right (or top to bottom) inside its content box.
    void setFlippedX(bool flipped);
    void setFlippedY(bool flipped);
    BlendMode blendMode() const { return blend_; }
    void setBlendMode(BlendMode blend) { blend_ = blend; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

protected:
    /// Recomputes the quad's corners and texture coordinates from the frame and flips.
    void updateQuad();

private:
    RefPtr<SpriteFrame> frame_;
    TexturedVertex quad_[4];  // bottom-left, bottom-right, top-left, top-right; colour unused
    BlendMode blend_ = BlendMode::Normal;
    bool flippedX_ = false;
    bool flippedY_ = false;
};

}  // namespace engine
