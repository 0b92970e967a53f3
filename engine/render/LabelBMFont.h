// LabelBMFont: a line or block of text drawn from a bitmap font (.fnt), with kerning, line
// height, alignment and an optional wrapping width. Its content size is the laid-out text's
// box in font pixels; colour and opacity tint every glyph.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/render/BitmapFont.h"
#include "engine/render/Renderer.h"
#include "engine/render/Text.h"

namespace engine {

class LabelBMFont : public Node {
public:
    /// Anchored at its centre, like every picture and text.
    LabelBMFont();
    /// A label showing `text` in the font `fntFile`; `width` > 0 wraps lines at that width
    /// and aligns them inside it, otherwise the box is as wide as the widest line.
    /// Autoreleased; shows nothing (after one log line) when the font is missing or malformed.
    static LabelBMFont* create(const std::string& text, const std::string& fntFile,
                               float width = -1.0f, TextAlignment alignment = TextAlignment::Left);

    /// Shows another text (UTF-8; "\n" starts a new line).
    virtual void setString(const std::string& text);
    const std::string& string() const { return text_; }
    /// Sets the wrapping width (<= 0: no wrapping).
    void setWidth(float width);
    void setAlignment(TextAlignment alignment);
    /// Switches to the font `fntFile`.
    void setFntFile(const std::string& fntFile);
    /// Height of one line in font pixels (0 without a font).
    float lineHeight() const;

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

protected:
    /// Places every glyph again and sets the content size.
    void layout();

private:
    struct Glyph {
        Texture* page;
        TexturedVertex corners[4];
    };
    /// Pen advance of `code` after `previous` (kerning included); 0 for a missing glyph.
    int advance(uint32_t previous, uint32_t code) const;

    std::shared_ptr<const BitmapFont> font_;
    std::string text_;
    float width_ = -1.0f;
    TextAlignment alignment_ = TextAlignment::Left;
    std::vector<Glyph> glyphs_;
    std::vector<uint32_t> codes_;                   // reused by layout()
    std::vector<std::pair<size_t, size_t>> lines_;  // code ranges, reused by layout()
};

}  // namespace engine
