// Host text in log lines: names, ids and documents from the host are outside input, so a log
// line quotes them with every byte outside printable ASCII (and the backslash) written as
// \xNN, and cut to a length the log keeps.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

/// `text` with non-printable bytes escaped, cut to `maxChars` (then ending in "...").
std::string escapeHostText(std::string_view text, std::size_t maxChars = 512);
