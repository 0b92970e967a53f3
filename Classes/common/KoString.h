// KoString: number grouping and printf-style formatting into static buffers. A result is
// valid only until the next call of the same operation; overlong results are cut.
#pragma once

class KoString {
public:
    /// n with commas between thousands ("1,234", "12,345,678"); negatives and n < 1000 plain.
    static const char* localizedNumber(long n);
    /// printf-style formatting, cut to 299 characters.
    static const char* stringWithFormat(const char* format, ...)
        __attribute__((format(printf, 1, 2)));

    static constexpr int kNumberBufferSize = 256;
    static constexpr int kFormatBufferSize = 300;
};
