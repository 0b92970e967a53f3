/*
 * Writes numbers and formatted text into two fixed buffers, one for each operation, so a grouped
 * number survives a later stringWithFormat call.
 */
#include "common/KoString.h"

#include <cstdarg>
#include <cstdio>

namespace {
char numberBuffer[KoString::kNumberBufferSize];
char formatBuffer[KoString::kFormatBufferSize];
}  // namespace

const char* KoString::localizedNumber(long n) {
    if (n > 999999) {
        // The %03ld keeps zeros inside a group: 1002003 splits into 1, 2 and 3 and prints as
        // 1,002,003.
        std::snprintf(numberBuffer, sizeof numberBuffer, "%ld,%03ld,%03ld", n / 1000000,
                      (n % 1000000) / 1000, n % 1000);
    } else if (n >= 1000) {
        std::snprintf(numberBuffer, sizeof numberBuffer, "%ld,%03ld", n / 1000, n % 1000);
    } else {
        std::snprintf(numberBuffer, sizeof numberBuffer, "%ld", n);
    }
    return numberBuffer;
}

const char* KoString::stringWithFormat(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vsnprintf(formatBuffer, sizeof formatBuffer, format, args);
    va_end(args);
    return formatBuffer;
}
