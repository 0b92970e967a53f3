// LabelTTF: text drawn with a system font through SDL_ttf, inside an optional box with
// alignment. The text is rendered in white at the pixel size it is shown at and tinted when
// drawn. "Arial-BoldMT" and "Arial-ItalicMT" are DejaVu Sans Bold and Oblique; a .ttf resource
// may be named directly; any other name is DejaVu Sans (logged once per name).
#pragma once

#include <string>

#include "engine/core/Node.h"
#include "engine/render/Renderer.h"
#include "engine/render/Text.h"
#include "engine/render/Texture.h"

namespace engine {

class LabelTTF : public Node {
public:
    /// Anchored at its centre, like every picture and text.
    LabelTTF();
    /// A label of `text` in `fontName` at `fontSize` (content units). With a box
    /// (`dimensions` not zero) lines wrap at its width and are aligned inside it, and the box
    /// is the content size; without one the content size is the text's. Autoreleased.
    static LabelTTF* create(const std::string& text, const std::string& fontName, float fontSize,
                            Size dimensions = {}, TextAlignment alignment = TextAlignment::Left,
                            VerticalAlignment verticalAlignment = VerticalAlignment::Top);

    /// Shows another text (UTF-8).
    void setString(const std::string& text);
    const std::string& string() const { return text_; }
    void setFontSize(float fontSize);
    void setDimensions(Size dimensions);
    void setAlignment(TextAlignment alignment);
    void setVerticalAlignment(VerticalAlignment alignment);
    float fontSize() const { return fontSize_; }

    /// The font file a font name stands for (empty when none can be found).
    static std::string fontFileFor(const std::string& fontName);
    /// Forgets the font file found for each name (an unknown name is reported again).
    static void forgetFontChoices();

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

private:
    /// Sets the content size from the box or the text's measured size.
    void measure();
    /// Renders the text at `pixelScale` pixels per content unit into texture_.
    void render(float pixelScale);

    std::string text_;
    std::string fontFile_;
    float fontSize_ = 12.0f;
    Size dimensions_;
    TextAlignment alignment_ = TextAlignment::Left;
    VerticalAlignment verticalAlignment_ = VerticalAlignment::Top;
    RefPtr<Texture> texture_;
    float renderedScale_ = 0.0f;  // pixel scale texture_ was rendered at; 0: render again
};

}  // namespace engine
