// The id check and the escaping of host text in log lines.
#include <gtest/gtest.h>

#include "social/HostText.h"
#include "social/UserId.h"

// The whole string must be digits: a sign, a space, a trailing newline or a path or query
// character anywhere rules it out.
TEST(UserId, OnlyOneToTwentyAsciiDigitsArePlain) {
    struct Case {
        const char* id;
        bool plain;
    };
    const Case cases[] = {
        {"1", true},
        {"100001", true},
        {"12345678901234567890", true},    // 20 digits
        {"123456789012345678901", false},  // 21
        {"", false},
        {"../x", false},
        {"1/2", false},
        {"1?a", false},
        {"1#", false},
        {"-5", false},
        {" 1", false},
        {"1\n", false},
        {"\xef\xbc\x91\xef\xbc\x92", false},  // full-width digits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(isPlainUserId(c.id), c.plain);
    }
    // The explicit length of 4 keeps the part after the NUL in view; without it the text would end
    // at "12" and pass. The literal is split because \03 would be read as one octal escape.
    EXPECT_FALSE(
        isPlainUserId(std::string_view("12\0"
                                       "3",
                                       4)));
}

TEST(HostText, EscapesEveryByteOutsidePrintableAscii) {
    EXPECT_EQ(escapeHostText("Ada Lovelace 100001"), "Ada Lovelace 100001");
    EXPECT_EQ(escapeHostText("a\nb\x1b[31m"), "a\\x0ab\\x1b[31m");
    EXPECT_EQ(escapeHostText("Zo\xc3\xab"), "Zo\\xc3\\xab");
    EXPECT_EQ(escapeHostText("back\\slash"), "back\\x5cslash");  // the escape stays unambiguous
    // The length is given so that the view runs past the NUL.
    EXPECT_EQ(escapeHostText(std::string_view("a\0b", 3)), "a\\x00b");
}

TEST(HostText, LongTextIsCutToTheLimit) {
    EXPECT_EQ(escapeHostText(std::string(600, 'x')).size(), 512u);
    // The limit includes the dots: 5 characters plus 3 make 8.
    EXPECT_EQ(escapeHostText("abcdefghij", 8), "abcde...");
    EXPECT_EQ(escapeHostText("abcdefgh", 8), "abcdefgh");
    // The newline escapes to four characters, making 10 in all, so the text is cut although its 7
    // input bytes would fit.
    EXPECT_EQ(escapeHostText("abcdef\n", 8), "abcde...");  // an escape never splits
}
