/*
 * Checks how property list XML becomes a tree of PlistValue, and what is logged when it can't.
 * Text goes in through the two helpers below, or from a real file in the loading test, and results
 * are read back through the typed accessors. The log is shared by the whole process, so each check
 * of its lines clears it first and then counts both the total and the expected message.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/files/Plist.h"
#include "support/TempDir.h"

using engine::PlistValue;

namespace {

// The fixed name "t.plist" is what the parser puts in its log line, and the malformed cases match
// on it. The size is passed along, so an empty string arrives as zero bytes.
PlistValue parse(const std::string& text) {
    return PlistValue::parse(reinterpret_cast<const uint8_t*>(text.data()), text.size(), "t.plist");
}

// The body is inserted as it is, so an empty one gives a plist element with no value inside.
std::string wrap(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE plist PUBLIC \"-//Apple//DTD "
           "PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">" +
           body + "</plist>";
}

}  // namespace

TEST(Plist, ReadsEveryValueKind) {
    engine::setLogToStderr(false);
    engine::clearLog();
    // Besides one value of each kind, this holds awkward input: base64 broken by a newline and
    // indentation, a number with spaces around it, and a key given twice.
    PlistValue root = parse(wrap(R"(<dict>
        <key>frames</key><dict>
            <key>gem.png</key><dict><key>frame</key><string>{{1,2},{30,40}}</string>
                                    <key>rotated</key><true/></dict>
        </dict>
        <key>count</key><integer>-42</integer>
        <key>speed</key><real>2.5</real>
        <key>off</key><false/>
        <key>list</key><array><integer>1</integer><string>two</string><array/></array>
        <key>blob</key><data>SGVs
            bG8=</data>
        <key>when</key><date>2026-12-23T07:00:00Z</date>
        <key>numberText</key><string> 7.25 </string>
        <key>count</key><integer>7</integer>
    </dict>)"));
    ASSERT_TRUE(root.isDict());
    EXPECT_EQ(root["frames"]["gem.png"]["frame"].asString(), "{{1,2},{30,40}}");
    EXPECT_TRUE(root["frames"]["gem.png"]["rotated"].asBool());
    EXPECT_EQ(root["count"].asInteger(), 7);  // a repeated key: the last one counts
    EXPECT_DOUBLE_EQ(root["speed"].asReal(), 2.5);
    // Reading a real as an integer drops the fraction: 2.5 gives 2.
    EXPECT_EQ(root["speed"].asInteger(), 2);
    // The fallback is true, so a false answer can only come from the stored value.
    EXPECT_FALSE(root["off"].asBool(true));
    ASSERT_EQ(root["list"].size(), 3u);
    EXPECT_EQ(root["list"].at(0).asInteger(), 1);
    EXPECT_EQ(root["list"].at(1).asString(), "two");
    EXPECT_TRUE(root["list"].at(2).isArray());
    // Index 3 is one past the last of three elements and gives a none value.
    EXPECT_TRUE(root["list"].at(3).isNone());
    const auto& blob = root["blob"].asData();
    EXPECT_EQ(std::string(blob.begin(), blob.end()), "Hello");
    EXPECT_EQ(root["when"].asString(), "2026-12-23T07:00:00Z");
    EXPECT_FLOAT_EQ(root["numberText"].asFloat(), 7.25f);
    EXPECT_EQ(root["numberText"].asInteger(), 7);
    // Looking up a key in a none value gives none again, so a chain of lookups needs no check at
    // each step.
    EXPECT_TRUE(root["absent"]["deeper"].isNone());
    EXPECT_EQ(root["list"].asReal(3.0), 3.0);  // not a number: the fallback
    // Sorted keys would put "blob" first; "frames" is the first in the text.
    EXPECT_EQ(root.keyAt(0), "frames");
    EXPECT_EQ(engine::logLines().size(), 0u);
}

TEST(Plist, MalformedInputLogsOneLineAndGivesNone) {
    std::string deep;
    for (int i = 0; i < 100; ++i) deep += "<array>";
    for (int i = 0; i < 100; ++i) deep += "</array>";
    // The twenty-digit integer is past the 64-bit range, which ends near 9.2e18. The nested arrays
    // are balanced, so only their depth of 100 can be refused.
    const std::string cases[] = {
        "",
        "not xml at all",
        "<plist><dict><key>a</key>",                                // cut off
        wrap(""),                                                   // no value
        wrap("<dict><key>a</key></dict>"),                          // key without value
        wrap("<dict><string>x</string></dict>"),                    // value without key
        wrap("<dict><key>n</key><integer>12abc</integer></dict>"),  // not an integer
        wrap("<dict><key>n</key><integer>99999999999999999999</integer></dict>"),
        wrap("<dict><key>r</key><real>nan</real></dict>"),
        wrap("<dict><key>d</key><data>@@@@</data></dict>"),
        wrap("<dict><key>d</key><data>QQ=A</data></dict>"),  // data after padding
        wrap("<dict><key>x</key><blob/></dict>"),            // unknown element
        wrap(deep),                                          // nested too deeply
    };
    engine::setLogToStderr(false);
    for (const std::string& text : cases) {
        SCOPED_TRACE(text.substr(0, 80));
        engine::clearLog();
        EXPECT_TRUE(parse(text).isNone());
        EXPECT_EQ(engine::logLines().size(), 1u);
        EXPECT_EQ(engine::logCount("malformed plist: t.plist"), 1);
    }
}

TEST(Plist, Base64DecodesPaddedAndUnpaddedGroups) {
    struct Case {
        const char* text;
        const char* bytes;
        bool ok;
    };
    // Four characters carry three bytes. "TWE" has 18 bits, enough for "Ma" without padding, while
    // a lone "T" has 6, less than one byte.
    const Case cases[] = {
        {"", "", true},      {"TQ==", "M", true}, {"TWE=", "Ma", true}, {"TWFu", "Man", true},
        {"TWE", "Ma", true}, {"T", "", false},    {"TQ===", "", false}, {"TW!u", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<uint8_t> out;
        EXPECT_EQ(engine::decodeBase64(c.text, out), c.ok);
        // After a failure the contents of the output are left unchecked.
        if (c.ok) {
            EXPECT_EQ(std::string(out.begin(), out.end()), c.bytes);
        }
    }
}

TEST(Plist, LoadingNamesTheResourceInItsOneLogLine) {
    TempDir dir;
    dir.write("empty.plist", "");
    dir.write("good.plist", wrap("<array><true/></array>"));
    // The cases give bare file names, so the directory must be set before the first load.
    engine::FileUtils::shared().setResourceDirectory(dir.path());
    engine::setLogToStderr(false);
    struct Case {
        const char* name;
        bool none;
        const char* line;
    };
    // An empty file is found but holds no plist, so it counts as malformed, not missing.
    for (Case c : {Case{"absent.plist", true, "missing resource: absent.plist"},
                   Case{"empty.plist", true, "malformed plist: empty.plist"},
                   Case{"good.plist", false, nullptr}}) {
        SCOPED_TRACE(c.name);
        engine::clearLog();
        EXPECT_EQ(PlistValue::load(c.name).isNone(), c.none);
        EXPECT_EQ(engine::logLines().size(), c.line ? 1u : 0u);
        if (c.line) {
            EXPECT_EQ(engine::logCount(c.line), 1);
        }
    }
}
