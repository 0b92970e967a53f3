// LabelBMFont: greedy word wrapping, then one quad per visible glyph in node space (y up, the
// first line at the top of the box).
#include "engine/render/LabelBMFont.h"

#include <algorithm>

namespace engine {

LabelBMFont::LabelBMFont() {
    setAnchorPoint({0.5f, 0.5f});
}

LabelBMFont* LabelBMFont::create(const std::string& text, const std::string& fntFile, float width,
                                 TextAlignment alignment) {
    // The fields are set directly rather than through the setters, so the text is laid out once,
    // not once per field.
    LabelBMFont* label = engine::create<LabelBMFont>();
    label->font_ = BitmapFont::load(fntFile);
    label->text_ = text;
    label->width_ = width;
    label->alignment_ = alignment;
    label->layout();
    return label;
}

void LabelBMFont::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    layout();
}

void LabelBMFont::setWidth(float width) {
    width_ = width;
    layout();
}

void LabelBMFont::setAlignment(TextAlignment alignment) {
    alignment_ = alignment;
    layout();
}

void LabelBMFont::setFntFile(const std::string& fntFile) {
    font_ = BitmapFont::load(fntFile);
    layout();
}

float LabelBMFont::lineHeight() const {
    return font_ ? static_cast<float>(font_->file().lineHeight) : 0.0f;
}

int LabelBMFont::advance(uint32_t previous, uint32_t code) const {
    // Needs a loaded font; layout() returns early without one. A previous code of 0 means the
    // start of a line, where no kerning applies.
    const FntGlyph* glyph = font_->file().glyph(code);
    if (!glyph) return 0;
    return glyph->xAdvance + (previous ? font_->file().kerning(previous, code) : 0);
}

void LabelBMFont::layout() {
    glyphs_.clear();
    if (!font_) {
        setContentSize({});
        return;
    }
    decodeUtf8(text_, codes_);

    // Lines: at "\n", and where a wrapping width would be passed, at the last space (which
    // is dropped) or else before the glyph that does not fit.
    lines_.clear();
    size_t start = 0, lastSpace = SIZE_MAX;
    int x = 0;
    for (size_t i = 0; i < codes_.size(); ++i) {
        uint32_t code = codes_[i];
        if (code == '\n') {
            lines_.emplace_back(start, i);
            start = i + 1, lastSpace = SIZE_MAX, x = 0;
            continue;
        }
        int step = advance(i > start ? codes_[i - 1] : 0, code);
        // The test i > start leaves at least one glyph on each wrapped line, so a glyph wider than
        // the width still gets placed and the loop moves on.
        if (width_ > 0.0f && static_cast<float>(x + step) > width_ && i > start) {
            // Break at this space, else at the last one, else before this glyph.
            size_t end = code == ' ' ? i : lastSpace != SIZE_MAX ? lastSpace : i;
            // With width 50 and advances of 10, "aaa bbb" passes the limit at the second b (index
            // 5): the line is 0 to 3, the next starts at 4, and the first b is measured again as x
            // = 10.
            lines_.emplace_back(start, end);
            start = end == i && code != ' ' ? i : end + 1;
            lastSpace = SIZE_MAX, x = 0;
            if (code == ' ') continue;
            // The glyphs carried over hold no space, since the break was at the last one, so
            // lastSpace can stay unset.
            for (size_t k = start; k < i; ++k)
                x += advance(k > start ? codes_[k - 1] : 0, codes_[k]);
            // This glyph may now open the line, in which case its kerning with the previous one no
            // longer counts.
            step = advance(i > start ? codes_[i - 1] : 0, code);
        }
        if (code == ' ') lastSpace = i;
        x += step;
    }
    // The rest is added even when empty, so text ending in a newline gets a blank last line. Empty
    // text also gets one line here, which is why the height below tests codes_ instead.
    lines_.emplace_back(start, codes_.size());

    auto lineWidth = [&](std::pair<size_t, size_t> line) {
        int w = 0;
        for (size_t k = line.first; k < line.second; ++k) {
            w += advance(k > line.first ? codes_[k - 1] : 0, codes_[k]);
        }
        return static_cast<float>(w);
    };
    float boxWidth = width_ > 0.0f ? width_ : 0.0f;
    if (boxWidth == 0.0f) {
        for (const auto& line : lines_) boxWidth = std::max(boxWidth, lineWidth(line));
    }
    const FntFile& file = font_->file();
    float lineHeight = static_cast<float>(file.lineHeight);
    float boxHeight = codes_.empty() ? 0.0f : lineHeight * static_cast<float>(lines_.size());
    setContentSize({boxWidth, boxHeight});

    for (size_t l = 0; l < lines_.size(); ++l) {
        auto [first, last] = lines_[l];
        // Negative when a single glyph is wider than the wrapping width; centred text then spills
        // over both sides and right-aligned text over the left.
        float free = boxWidth - lineWidth(lines_[l]);
        float penX = alignment_ == TextAlignment::Center  ? free * 0.5f
                     : alignment_ == TextAlignment::Right ? free
                                                          : 0.0f;
        // With two lines of height 30 the box is 60 high and the line tops are at 60 and 30.
        float top = boxHeight - lineHeight * static_cast<float>(l);
        for (size_t k = first; k < last; ++k) {
            const FntGlyph* g = file.glyph(codes_[k]);
            if (!g) continue;
            // The pen must follow the same steps as advance(), or lines would not end where
            // lineWidth() says and alignment would drift.
            if (k > first) penX += static_cast<float>(file.kerning(codes_[k - 1], codes_[k]));
            Texture* page = font_->page(g->page);
            // A glyph reaching beyond its texture gets no quad, but the pen still moves, so the
            // spacing holds. With a positive glyph size this also rules out a texture side of 0 in
            // the divisions below.
            bool onPage = g->x + g->width <= page->width() && g->y + g->height <= page->height();
            if (g->width > 0 && g->height > 0 && onPage) {
                float x0 = penX + static_cast<float>(g->xOffset);
                float y1 = top - static_cast<float>(g->yOffset);
                float y0 = y1 - static_cast<float>(g->height);
                float x1 = x0 + static_cast<float>(g->width);
                float tw = static_cast<float>(page->width()),
                      th = static_cast<float>(page->height());
                float u0 = g->x / tw, u1 = (g->x + g->width) / tw;
                // Pages count y downwards and the node upwards, so v0, the glyph's upper edge,
                // goes with y1 in the corners.
                float v0 = g->y / th, v1 = (g->y + g->height) / th;
                glyphs_.push_back({page,
                                   {{{x0, y0}, {u0, v1}, {}},
                                    {{x1, y0}, {u1, v1}, {}},
                                    {{x0, y1}, {u0, v0}, {}},
                                    {{x1, y1}, {u1, v0}, {}}}});
            }
            penX += static_cast<float>(g->xAdvance);
        }
    }
}

void LabelBMFont::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (displayedOpacity() == 0) return;
    Color3B c = displayedColor();
    Color4B color{c.r, c.g, c.b, displayedOpacity()};
    for (const Glyph& glyph : glyphs_) {
        TexturedVertex corners[4] = {glyph.corners[0], glyph.corners[1], glyph.corners[2],
                                     glyph.corners[3]};
        // Colour is filled in on a copy at draw time, so changes of colour or opacity need no new
        // layout.
        for (TexturedVertex& corner : corners) corner.color = color;
        renderer.drawQuad(glyph.page, BlendMode::Normal, nodeToWorld, corners);
    }
}

}  // namespace engine
