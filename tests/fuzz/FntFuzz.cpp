// Fuzz target: the .fnt reader takes any bytes; a font it accepts has every glyph on a page.
#include <cstdlib>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/render/FntFile.h"
#include "support/FuzzTarget.h"

LUMORA_FUZZ_TARGET(fnt) {
    engine::setLogToStderr(false);
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto font = engine::FntFile::parse(text, "fuzz.fnt");
    if (!font) return 0;
    for (const auto& [code, glyph] : font->glyphs) {
        if (glyph.page < 0 || static_cast<size_t>(glyph.page) >= font->pages.size()) std::abort();
        if (glyph.width < 0 || glyph.height < 0 || font->pages[glyph.page].empty()) std::abort();
    }
    if (font->lineHeight <= 0) std::abort();
    return 0;
}
