// The one check a user id from the host passes before it becomes part of a file path or an
// address: a plain id is 1 to 20 ASCII digits, so "../x", "1/2" or "1?a" never reach either.
#pragma once

#include <string_view>

/// True when `id` is 1 to 20 ASCII digits.
bool isPlainUserId(std::string_view id);

inline constexpr std::size_t kMaxUserIdDigits = 20;
