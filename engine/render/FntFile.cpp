// FntFile: a line-by-line tokenizer over string views; numbers go through from_chars with
// range checks, so no value read from the file can index or size anything unchecked.
#include "engine/render/FntFile.h"

#include <charconv>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Page ids run from 0 to 15, so one page line can grow the page list to 16 entries at most.
constexpr int kMaxPages = 16;
// Keeps sums such as x + width, at most 131072, far from overflowing an int.
constexpr int kMaxCoordinate = 1 << 16;
constexpr uint32_t kMaxCodePoint = 0x10FFFF;

struct Pair {
    std::string_view key, value;
};

// Splits "tag key=value key="quoted value" ..." into pairs; false on an unclosed quote.
bool splitPairs(std::string_view line, std::string_view& tag, std::vector<Pair>& pairs) {
    // The caller reuses one vector for all lines. The views stored in it point into the line, so
    // they are valid only as long as the text is.
    pairs.clear();
    size_t i = 0;
    auto skipSpace = [&] {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    };
    skipSpace();
    size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    tag = line.substr(start, i - start);
    while (true) {
        skipSpace();
        if (i >= line.size()) return true;
        start = i;
        while (i < line.size() && line[i] != '=' && line[i] != ' ' && line[i] != '\t') ++i;
        std::string_view key = line.substr(start, i - start);
        // The index now stands on a blank or at the end, so the next round goes on from there.
        if (i >= line.size() || line[i] != '=') continue;  // a bare word: ignored
        ++i;
        std::string_view value;
        if (i < line.size() && line[i] == '"') {
            size_t close = line.find('"', i + 1);
            if (close == std::string_view::npos) return false;
            value = line.substr(i + 1, close - i - 1);
            i = close + 1;
        } else {
            start = i;
            while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
            value = line.substr(start, i - start);
        }
        pairs.push_back({key, value});
    }
}

bool toInt(std::string_view text, int& out) {
    // from_chars accepts a minus sign but no plus sign, so a leading plus is dropped first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    // The whole text must be used up: "12" passes, while "12px", an empty value and a number too
    // big for int fail.
    return error == std::errc() && end == text.data() + text.size();
}

// Reads the integer values named in `fields` from `pairs`; false on a value that is no number.
template <size_t N>
bool readInts(const std::vector<Pair>& pairs, const std::string_view (&names)[N],
              int* const (&fields)[N]) {
    // A field whose key is absent keeps the value the caller gave it, and a repeated key leaves
    // its last value. Callers choose starting values that either pass or fail their range check on
    // purpose.
    for (const Pair& pair : pairs) {
        for (size_t k = 0; k < N; ++k) {
            if (pair.key == names[k] && !toInt(pair.value, *fields[k])) return false;
        }
    }
    return true;
}

bool inRange(int value, int low, int high) {
    return value >= low && value <= high;
}

}  // namespace

std::optional<FntFile> FntFile::parse(std::string_view text, const std::string& name) {
    FntFile font;
    bool sawCommon = false;
    std::vector<Pair> pairs;
    const char* fault = nullptr;
    size_t lineStart = 0;
    while (!fault && lineStart < text.size()) {
        size_t lineEnd = text.find('\n', lineStart);
        if (lineEnd == std::string_view::npos) lineEnd = text.size();
        std::string_view line = text.substr(lineStart, lineEnd - lineStart);
        // After a last line without a newline this lands one past the end, which also ends the
        // loop.
        lineStart = lineEnd + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        std::string_view tag;
        if (!splitPairs(line, tag, pairs)) {
            fault = "unclosed quote";
        } else if (tag == "common") {
            sawCommon = true;
            // A missing lineHeight stays 0 and fails the lower limit of 1, while a missing base
            // stays 0 and passes.
            if (!readInts(pairs, {"lineHeight", "base"}, {&font.lineHeight, &font.base}) ||
                !inRange(font.lineHeight, 1, kMaxCoordinate) ||
                !inRange(font.base, -kMaxCoordinate, kMaxCoordinate)) {
                fault = "bad common line";
            }
        } else if (tag == "page") {
            // Starting at -1 makes a page line without an id fail the range check.
            int id = -1;
            std::string_view file;
            for (const Pair& pair : pairs) {
                if (pair.key == "file") file = pair.value;
            }
            if (!readInts(pairs, {"id"}, {&id}) || !inRange(id, 0, kMaxPages - 1) || file.empty()) {
                fault = "bad page line";
            } else {
                // Pages may come in any order: if id 2 comes first, the list grows to three
                // entries and 0 and 1 stay empty until their own lines fill them.
                if (font.pages.size() <= static_cast<size_t>(id)) font.pages.resize(id + 1);
                font.pages[id] = std::string(file);
            }
        } else if (tag == "char") {
            int id = -1;
            FntGlyph g;
            if (!readInts(
                    pairs,
                    {"id", "x", "y", "width", "height", "xoffset", "yoffset", "xadvance", "page"},
                    {&id, &g.x, &g.y, &g.width, &g.height, &g.xOffset, &g.yOffset, &g.xAdvance,
                     &g.page}) ||
                !inRange(g.x, 0, kMaxCoordinate) || !inRange(g.y, 0, kMaxCoordinate) ||
                !inRange(g.width, 0, kMaxCoordinate) || !inRange(g.height, 0, kMaxCoordinate) ||
                !inRange(g.xOffset, -kMaxCoordinate, kMaxCoordinate) ||
                !inRange(g.yOffset, -kMaxCoordinate, kMaxCoordinate) ||
                !inRange(g.xAdvance, -kMaxCoordinate, kMaxCoordinate) ||
                !inRange(g.page, 0, kMaxPages - 1)) {
                fault = "bad char line";
            } else if (inRange(id, 0, static_cast<int>(kMaxCodePoint))) {
                // A repeated id replaces the earlier glyph. Even a skipped id must have valid
                // values, since those are checked first.
                font.glyphs[static_cast<uint32_t>(id)] = g;  // other ids (-1: none) are skipped
            }
        } else if (tag == "kerning") {
            int first = -1, second = -1, amount = 0;
            if (!readInts(pairs, {"first", "second", "amount"}, {&first, &second, &amount}) ||
                !inRange(amount, -kMaxCoordinate, kMaxCoordinate)) {
                fault = "bad kerning line";
            } else if (first >= 0 && second >= 0) {
                // Widening before the shift keeps the upper half: the pair 65, 86 becomes 65 *
                // 2^32 + 86. kerning() must build its key in the same way.
                font.kernings[(uint64_t(first) << 32) | uint32_t(second)] = amount;
            }
        }
    }
    if (!fault && !sawCommon) fault = "no common line";
    if (!fault && font.glyphs.empty()) fault = "no glyphs";
    // Checked only after the last line, because a page line may follow the glyphs that use it. An
    // empty name marks an id that was skipped over, so it counts as undeclared.
    for (const auto& [code, g] : font.glyphs) {
        if (fault) break;
        if (static_cast<size_t>(g.page) >= font.pages.size() || font.pages[g.page].empty()) {
            fault = "glyph on a page that is not declared";
        }
    }
    if (fault) {
        log("malformed font: %s (%s)", name.c_str(), fault);
        return std::nullopt;
    }
    return font;
}

const FntGlyph* FntFile::glyph(uint32_t code) const {
    // The returned pointer refers to the entry in the table, so it lasts only as long as this font
    // and that entry.
    auto it = glyphs.find(code);
    return it == glyphs.end() ? nullptr : &it->second;
}

int FntFile::kerning(uint32_t first, uint32_t second) const {
    // Spares fonts without kerning a hash lookup for each pair of glyphs.
    if (kernings.empty()) return 0;
    auto it = kernings.find((uint64_t(first) << 32) | second);
    return it == kernings.end() ? 0 : it->second;
}

}  // namespace engine
