/*
 * Tests the length first, then each character against ASCII digits.
 */
#include "social/UserId.h"

bool isPlainUserId(std::string_view id) {
    if (id.empty() || id.size() > kMaxUserIdDigits) return false;
    for (char c : id) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}
