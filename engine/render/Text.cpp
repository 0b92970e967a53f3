#include "engine/render/Text.h"

namespace engine {
namespace {

// The length of the well-formed UTF-8 sequence at text[i], with its code point; 0 when the
// bytes there are malformed (overlong forms, surrogates and values past U+10FFFF included).
size_t decodeOne(std::string_view text, size_t i, uint32_t& code) {
    static constexpr uint32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};  // by trailing bytes
    const auto lead = static_cast<uint8_t>(text[i]);
    size_t extra;
    if (lead < 0x80) {
        code = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        extra = 1, code = lead & 0x1Fu;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, code = lead & 0x0Fu;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, code = lead & 0x07u;
    } else {
        return 0;
    }
    if (i + extra >= text.size()) return 0;
    for (size_t k = 1; k <= extra; ++k) {
        const auto next = static_cast<uint8_t>(text[i + k]);
        if ((next & 0xC0) != 0x80) return 0;
        code = (code << 6) | (next & 0x3Fu);
    }
    if (code < kSmallest[extra] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return 0;
    return extra + 1;
}

}  // namespace

void decodeUtf8(std::string_view text, std::vector<uint32_t>& out) {
    constexpr uint32_t kReplacement = 0xFFFD;
    out.clear();
    for (size_t i = 0; i < text.size();) {
        uint32_t code = 0;
        const size_t length = decodeOne(text, i, code);
        out.push_back(length ? code : kReplacement);
        i += length ? length : 1;
    }
}

bool isValidUtf8(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        uint32_t code = 0;
        const size_t length = decodeOne(text, i, code);
        if (length == 0) return false;
        i += length;
    }
    return true;
}

}  // namespace engine
