/*
 * Takes the text byte by byte and stops at the first that would not fit, so the cost is bounded by
 * maxChars, not by the text: at 8, nine plain letters give five and "...".
 */
#include "social/HostText.h"

std::string escapeHostText(std::string_view text, std::size_t maxChars) {
    static const char kHex[] = "0123456789abcdef";
    std::string escaped;
    escaped.reserve(text.size() < maxChars ? text.size() : maxChars);
    for (unsigned char c : text) {
        const std::size_t width = (c >= 0x20 && c < 0x7f && c != '\\') ? 1 : 4;
        if (escaped.size() + width > maxChars) {
            escaped.resize(maxChars >= 3 ? maxChars - 3 : 0);
            return escaped + "...";
        }
        if (width == 1) {
            escaped += static_cast<char>(c);
        } else {
            escaped += "\\x";
            escaped += kHex[c >> 4];
            escaped += kHex[c & 0x0f];
        }
    }
    return escaped;
}
