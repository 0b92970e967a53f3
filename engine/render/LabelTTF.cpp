// LabelTTF: font files are found once per name (standard path first, then fontconfig), fonts
// are opened once per file and pixel size, and the text is rendered again only when it, its
// style or its on-screen scale (in half steps) changes.
#include "engine/render/LabelTTF.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/files/FileUtils.h"

namespace engine {
namespace {

struct SystemFont {
    const char* name;     // the name the game uses
    const char* pattern;  // fontconfig pattern
    const char* file;     // file name under the standard DejaVu folder
};

// Kept out of kSystemFonts, so its name is never compared with a requested one; fontFileFor turns
// to it when the name's own lookup gives no file.
constexpr SystemFont kFallback = {"", "DejaVu Sans:style=Book", "DejaVuSans.ttf"};
constexpr SystemFont kSystemFonts[] = {
    {"Arial-BoldMT", "DejaVu Sans:style=Bold", "DejaVuSans-Bold.ttf"},
    {"Arial-ItalicMT", "DejaVu Sans:style=Oblique", "DejaVuSans-Oblique.ttf"},
};

// Gives the path of the font's file, or an empty string when neither the standard folder nor
// fontconfig has it.
std::string findDejaVu(const SystemFont& font) {
    std::string standard = std::string("/usr/share/fonts/truetype/dejavu/") + font.file;
    // With an error code, a path that cannot be examined counts as absent instead of throwing.
    std::error_code error;
    if (std::filesystem::is_regular_file(standard, error)) return standard;
    std::string found;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(font.pattern));
    if (pattern && FcInit()) {
        // Both substitutions must come before FcFontMatch, which expects a pattern completed by
        // the configuration's rules and the defaults.
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result;
        if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
            FcChar8* file = nullptr;
            FcChar8* family = nullptr;
            // FcFontMatch returns the nearest font it has, whatever its family, so the family is
            // checked before the file is accepted. Both strings belong to `match`, so the path is
            // copied into `found` before the pattern is destroyed.
            if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
                FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch &&
                std::string(reinterpret_cast<char*>(family)) == "DejaVu Sans") {
                found = reinterpret_cast<char*>(file);
            }
            FcPatternDestroy(match);
        }
    }
    if (pattern) FcPatternDestroy(pattern);
    return found;
}

// Fonts open once per file and pixel size for the whole run, closed at exit.
struct OpenFonts {
    // A null entry records a failed opening, which is then neither tried nor logged again for that
    // file and size.
    std::map<std::pair<std::string, int>, TTF_Font*> fonts;
    // Fonts must be closed before TTF_Quit shuts the library down.
    ~OpenFonts() {
        for (auto& [key, font] : fonts) {
            if (font) TTF_CloseFont(font);
        }
        if (TTF_WasInit()) TTF_Quit();
    }
};

// The cache owns the returned font, so callers must not close it. One file at 24 and at 48 pixels
// makes two entries.
TTF_Font* openFont(const std::string& file, int pixelSize) {
    static OpenFonts open;
    auto key = std::make_pair(file, pixelSize);
    if (auto it = open.fonts.find(key); it != open.fonts.end()) return it->second;
    if (!TTF_WasInit() && TTF_Init() != 0) {
        log("cannot start SDL_ttf: %s", TTF_GetError());
        return open.fonts[key] = nullptr;
    }
    TTF_Font* font = TTF_OpenFont(file.c_str(), pixelSize);
    if (!font) log("cannot open font %s: %s", file.c_str(), TTF_GetError());
    return open.fonts[key] = font;
}

int wrappedAlign(TextAlignment alignment) {
    switch (alignment) {
        case TextAlignment::Center:
            return TTF_WRAPPED_ALIGN_CENTER;
        case TextAlignment::Right:
            return TTF_WRAPPED_ALIGN_RIGHT;
        default:
            return TTF_WRAPPED_ALIGN_LEFT;
    }
}

/// Share of the free space left of (or below) the text for an alignment.
float leadShare(TextAlignment alignment) {
    // With a box 100 wide and text 60 wide, the 40 left over put the text at x = 0, 20 or 40 for
    // left, centre and right.
    return alignment == TextAlignment::Center  ? 0.5f
           : alignment == TextAlignment::Right ? 1.0f
                                               : 0.0f;
}

// y grows upwards here, so text at the top has all the free space below it.
float leadShare(VerticalAlignment alignment) {
    return alignment == VerticalAlignment::Center   ? 0.5f
           : alignment == VerticalAlignment::Bottom ? 0.0f
                                                    : 1.0f;
}

// The font file chosen for each font name, found once per name.
std::unordered_map<std::string, std::string>& fontFiles() {
    static std::unordered_map<std::string, std::string> files;
    return files;
}

}  // namespace

LabelTTF::LabelTTF() {
    setAnchorPoint({0.5f, 0.5f});
}

// Existing labels keep the file they were created with, and fonts already open stay open.
void LabelTTF::forgetFontChoices() {
    fontFiles().clear();
}

std::string LabelTTF::fontFileFor(const std::string& fontName) {
    std::unordered_map<std::string, std::string>& files = fontFiles();
    if (auto it = files.find(fontName); it != files.end()) return it->second;
    const SystemFont* font = nullptr;
    for (const SystemFont& known : kSystemFonts) {
        if (fontName == known.name) font = &known;
    }
    std::string file;
    // A listed name whose file is not found goes on to the fallback below without the "unknown
    // font" line. For other names, the length test keeps `size() - 4` from wrapping below zero.
    if (font) {
        file = findDejaVu(*font);
    } else if (fontName.size() > 4 && fontName.compare(fontName.size() - 4, 4, ".ttf") == 0 &&
               FileUtils::shared().exists(fontName)) {
        file = FileUtils::shared().fullPath(fontName);
    } else {
        log("unknown font %s: using DejaVu Sans", fontName.c_str());
    }
    if (file.empty()) file = findDejaVu(kFallback);
    if (file.empty()) log("no font file for %s", fontName.c_str());
    // An empty result is remembered too, so a failed search is not repeated until
    // forgetFontChoices().
    return files[fontName] = file;
}

LabelTTF* LabelTTF::create(const std::string& text, const std::string& fontName, float fontSize,
                           Size dimensions, TextAlignment alignment,
                           VerticalAlignment verticalAlignment) {
    // Qualified because the class's own create() hides the engine's function template.
    LabelTTF* label = engine::create<LabelTTF>();
    label->text_ = text;
    label->fontFile_ = fontFileFor(fontName);
    label->fontSize_ = fontSize;
    label->dimensions_ = dimensions;
    label->alignment_ = alignment;
    label->verticalAlignment_ = verticalAlignment;
    label->measure();
    return label;
}

void LabelTTF::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    measure();
}

void LabelTTF::setFontSize(float fontSize) {
    fontSize_ = fontSize;
    measure();
}

void LabelTTF::setDimensions(Size dimensions) {
    dimensions_ = dimensions;
    measure();
}

void LabelTTF::setAlignment(TextAlignment alignment) {
    alignment_ = alignment;
    // Line alignment is part of the rendered picture but does not affect the content size, so no
    // new measuring is needed.
    renderedScale_ = 0.0f;
}

void LabelTTF::setVerticalAlignment(VerticalAlignment alignment) {
    verticalAlignment_ = alignment;
    renderedScale_ = 0.0f;
}

void LabelTTF::measure() {
    // draw() never asks for a scale below 0.5, so 0 always differs and forces a new rendering.
    renderedScale_ = 0.0f;
    if (dimensions_.width > 0.0f && dimensions_.height > 0.0f) {
        setContentSize(dimensions_);
        return;
    }
    int w = 0, h = 0;
    // Measured at one pixel per content unit; a font size of 12.4 is measured at 12.
    int pixelSize = std::clamp(static_cast<int>(std::lround(fontSize_)), 1, 1024);
    if (TTF_Font* font = fontFile_.empty() ? nullptr : openFont(fontFile_, pixelSize)) {
        TTF_SizeUTF8(font, text_.c_str(), &w, &h);
    }
    setContentSize({static_cast<float>(w), static_cast<float>(h)});
}

void LabelTTF::render(float pixelScale) {
    // Recorded before anything can fail, so an empty text or a missing font is not tried again on
    // each draw.
    renderedScale_ = pixelScale;
    texture_ = nullptr;
    int pixelSize = std::clamp(static_cast<int>(std::lround(fontSize_ * pixelScale)), 1, 1024);
    TTF_Font* font = fontFile_.empty() ? nullptr : openFont(fontFile_, pixelSize);
    if (!font || text_.empty()) return;
    // The font is shared by every label with this file and pixel size, so its alignment is set
    // before each rendering.
    TTF_SetFontWrappedAlign(font, wrappedAlign(alignment_));
    // The wrapping width in texture pixels: 200 units at scale 1.5 give 300. At 0, SDL_ttf breaks
    // lines only at newlines.
    auto wrap = static_cast<Uint32>(std::max(0.0f, dimensions_.width * pixelScale));
    SDL_Surface* surface =
        TTF_RenderUTF8_Blended_Wrapped(font, text_.c_str(), {255, 255, 255, 255}, wrap);
    if (!surface) {
        log("cannot render text \"%s\": %s", text_.c_str(), TTF_GetError());
        return;
    }
    texture_ = Texture::createWithSurface(surface);
}

void LabelTTF::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (displayedOpacity() == 0) return;
    AffineTransform toCanvas = renderer.viewTransform().after(nodeToWorld);
    // The square root of the area factor: rotation leaves it alone, mirroring only flips the sign
    // that fabs removes, and a 4 by 1 stretch gives 2.
    float scale = std::sqrt(std::fabs(toCanvas.a * toCanvas.d - toCanvas.b * toCanvas.c));
    // A scale of 1.3 becomes round(2.6) / 2 = 1.5. The lower limit also keeps the divisions below
    // away from zero.
    scale = std::clamp(std::round(scale * 2.0f) * 0.5f, 0.5f, 8.0f);
    if (scale != renderedScale_) render(scale);
    if (!texture_ || texture_->empty()) return;

    // The text's rectangle in content units, placed by the alignments, cut to the box.
    Size box = contentSize();
    float w = static_cast<float>(texture_->width()) / scale;
    float h = static_cast<float>(texture_->height()) / scale;
    // Negative when the text is larger than the box: 140 units centred in 100 start at -20 and
    // lose 20 on either side.
    float x = (box.width - w) * leadShare(alignment_);
    float y = (box.height - h) * leadShare(verticalAlignment_);
    float x0 = x, x1 = x + w, y0 = y, y1 = y + h;
    if (dimensions_.width > 0.0f && dimensions_.height > 0.0f) {
        x0 = std::max(x0, 0.0f), x1 = std::min(x1, box.width);
        y0 = std::max(y0, 0.0f), y1 = std::min(y1, box.height);
        if (x0 >= x1 || y0 >= y1) return;
    }
    // Texture coordinates of the part left after cutting: in that example u runs from 20 / 140 to
    // 120 / 140.
    float u0 = (x0 - x) / w, u1 = (x1 - x) / w;
    // v runs down the picture while y runs up, so the upper edge y1 gives the smaller v; uncut
    // text gets 0 and 1.
    float vTop = (y + h - y1) / h, vBottom = (y + h - y0) / h;
    Color3B c = displayedColor();
    Color4B color{c.r, c.g, c.b, displayedOpacity()};
    TexturedVertex corners[4] = {{{x0, y0}, {u0, vBottom}, color},
                                 {{x1, y0}, {u1, vBottom}, color},
                                 {{x0, y1}, {u0, vTop}, color},
                                 {{x1, y1}, {u1, vTop}, color}};
    // The corners are in content units, so nodeToWorld is passed on; toCanvas served only to
    // choose the scale.
    renderer.drawQuad(texture_.get(), BlendMode::Normal, nodeToWorld, corners);
}

}  // namespace engine
