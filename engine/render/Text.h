// Text: what the two label kinds share: alignment values and UTF-8 decoding.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

enum class TextAlignment { Left, Center, Right };
enum class VerticalAlignment { Top, Center, Bottom };

/// Decodes UTF-8 into code points (cleared first); each malformed byte becomes U+FFFD.
void decodeUtf8(std::string_view text, std::vector<uint32_t>& out);
/// True when `text` is well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool isValidUtf8(std::string_view text);

}  // namespace engine
