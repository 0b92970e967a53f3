// FntFile: the AngelCode BMFont text format (.fnt) read into glyph and kerning tables.
// Lines are "tag key=value ..." with optional quoted values; unknown tags and keys are skipped.
// A file without a usable "common" line, page or glyph gives one log line and no font.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

struct FntGlyph {
    int x = 0, y = 0, width = 0, height = 0;  // the glyph's rectangle on its page, y down
    int xOffset = 0, yOffset = 0;             // from the pen position and the line top
    int xAdvance = 0;                         // pen step after the glyph
    int page = 0;
};

struct FntFile {
    int lineHeight = 0;
    int base = 0;                    // from the line top down to the base line
    std::vector<std::string> pages;  // picture file names, by page id, as the file writes them
    std::unordered_map<uint32_t, FntGlyph> glyphs;
    std::unordered_map<uint64_t, int> kernings;  // (first << 32 | second) -> amount

    /// Reads .fnt text; nothing (after one log line naming `name`) when it is malformed.
    static std::optional<FntFile> parse(std::string_view text, const std::string& name);
    /// The glyph of code point `code`, or null.
    const FntGlyph* glyph(uint32_t code) const;
    /// Extra advance between `first` and `second` (0 when the pair has no entry).
    int kerning(uint32_t first, uint32_t second) const;
};

}  // namespace engine
