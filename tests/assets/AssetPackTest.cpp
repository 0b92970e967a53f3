// The generated resource pack: every file the game names is there and readable, pictures have
// the sizes their screens are laid out for, the sheet, fonts and particle files are well
// formed, sounds decode to sensible lengths, and generating twice gives the same bytes.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <unistd.h>
#include <pugixml.hpp>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "assets/PackContents.h"
#include "engine/sound/SoundEngine.h"

namespace {

namespace fs = std::filesystem;
using namespace pack;

// Lets unique_ptr release surfaces through SDL, so they are freed even when an ASSERT leaves a
// test early.
struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;

// Gives four bytes per pixel in the memory order R, G, B, A on any machine, which is why the
// silhouette test can read alpha at byte 3. Null when the file cannot be decoded or converted.
SurfacePtr loadRgba(const std::string& path) {
    SurfacePtr raw(IMG_Load(path.c_str()));
    if (!raw) return nullptr;
    return SurfacePtr(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_RGBA32, 0));
}

// A file that cannot be opened reads as an empty string, just like an empty file, so callers need
// their own check that something was read.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Rect {
    int x, y, w, h;
};

// "{{x,y},{w,h}}" as in sprite-sheet property lists; false for any other text, numbers out of
// an int's range included.
bool parseRect(const std::string& text, Rect& r) {
    // Both helpers below advance this one cursor, and the && chain at the end runs them from left
    // to right, stopping at the first mismatch.
    const char* at = text.data();
    const char* end = text.data() + text.size();
    auto literal = [&](std::string_view expected) {
        // The remaining length is tested first, so the view never reaches past the end of the
        // text.
        if (static_cast<size_t>(end - at) < expected.size() ||
            std::string_view(at, expected.size()) != expected)
            return false;
        at += expected.size();
        return true;
    };
    auto number = [&](int& value) {
        // from_chars skips no spaces and reports a number too large for an int as an error, so
        // 99999999999 fails here instead of wrapping.
        auto [next, error] = std::from_chars(at, end, value);
        at = next;
        return error == std::errc();
    };
    // The final test refuses trailing text. After a failure `r` keeps the numbers read so far:
    // "{{0,0},{8,8}" returns false with all four filled in, so use `r` only after true.
    return literal("{{") && number(r.x) && literal(",") && number(r.y) && literal("},{") &&
           number(r.w) && literal(",") && number(r.h) && literal("}}") && at == end;
}

// True when `r` is a non-empty rectangle inside a w x h texture (in 64 bits: a hostile sheet's
// numbers must not overflow the check).
bool insideTexture(const Rect& r, int w, int h) {
    // Widening one operand makes the whole sum 64-bit: x 2147483647 with w 1 gives 2147483648,
    // which is rightly larger than a 1024 texture.
    return r.x >= 0 && r.y >= 0 && r.w > 0 && r.h > 0 && int64_t{r.x} + r.w <= w &&
           int64_t{r.y} + r.h <= h;
}

// The frames dict of a sheet property list: frame name -> rectangle in the texture.
std::map<std::string, Rect> sheetRects(const pugi::xml_document& doc, std::string& sizeText) {
    std::map<std::string, Rect> rects;
    pugi::xml_node top = doc.child("plist").child("dict");
    for (pugi::xml_node key = top.child("key"); key; key = key.next_sibling("key")) {
        // In a property list a key and its value are neighbouring siblings, so the value is the
        // node after the key. pugixml returns empty nodes where something is missing, so a
        // malformed sheet yields few or no entries instead of a crash.
        pugi::xml_node value = key.next_sibling();
        if (std::string(key.text().get()) == "metadata") {
            for (pugi::xml_node k = value.child("key"); k; k = k.next_sibling("key"))
                if (std::string(k.text().get()) == "size") sizeText = k.next_sibling().text().get();
        }
        if (std::string(key.text().get()) != "frames") continue;
        for (pugi::xml_node f = value.child("key"); f; f = f.next_sibling("key")) {
            // Starts as all zeros, so a frame entry without a rectangle has no area and
            // insideTexture() refuses it.
            Rect r{};
            for (pugi::xml_node k = f.next_sibling().child("key"); k; k = k.next_sibling("key"))
                if (std::string(k.text().get()) == "frame")
                    parseRect(k.next_sibling().text().get(), r);
            rects[f.text().get()] = r;
        }
    }
    return rects;
}

// A key=value line of an AngelCode text font.
std::map<std::string, std::string> fntFields(const std::string& line) {
    std::map<std::string, std::string> fields;
    std::istringstream in(line);
    std::string token;
    in >> token;
    // The line's first word, such as "char" or "common", was read off just before, so only the
    // fields remain.
    while (in >> token) {
        auto eq = token.find('=');
        if (eq == std::string::npos) continue;
        std::string value = token.substr(eq + 1);
        if (!value.empty() && value.front() == '"') {
            // Splitting at spaces also cuts quoted values apart, so pieces are joined until the
            // closing quote: file="a b.png" arrives as "a and b.png" and ends as a b.png. The size
            // test keeps a lone opening quote from counting as its own closing quote. Several
            // spaces in a row become one.
            while (value.size() < 2 || value.back() != '"') {
                std::string more;
                if (!(in >> more)) break;
                value += " " + more;
            }
            value = value.substr(1, value.size() - 2);
        }
        fields[token.substr(0, eq)] = value;
    }
    return fields;
}

// The characters of one column of a ';'-separated table, title row skipped.
std::set<int> tableColumnCharacters(const std::string& file, size_t column) {
    // Columns count from 0. The characters are collected as single bytes.
    std::set<int> chars;
    std::istringstream in(readFile(kPack + "/" + file));
    std::string line;
    bool title = true;
    while (std::getline(in, line)) {
        // Empty lines are tested first and do not use up the title flag, so the first line with
        // text is the one skipped as the title.
        if (line.empty() || std::exchange(title, false)) continue;
        std::vector<std::string> fields;
        std::stringstream row(line);
        for (std::string f; std::getline(row, f, ';');) fields.push_back(f);
        // Rows too short for the column are passed over. Reading each byte as unsigned keeps
        // values above 127 positive, and the carriage return of a Windows line ending is not
        // counted as a character.
        if (column < fields.size())
            for (unsigned char c : fields[column])
                if (c != '\r') chars.insert(c);
    }
    return chars;
}

// The character ids a .fnt file defines.
std::set<int> fontCharacters(const std::string& font) {
    std::set<int> chars;
    std::istringstream in(readFile(kPack + "/" + font + ".fnt"));
    // The space in "char " matters: without it the "chars count=" line would match as well and add
    // a character 0.
    for (std::string line; std::getline(in, line);)
        if (line.rfind("char ", 0) == 0) chars.insert(std::atoi(fntFields(line)["id"].c_str()));
    return chars;
}

TEST(AssetPack, EveryNamedResourceExists) {
    std::vector<std::string> names = {"tiles_default.plist", "tiles_default.png", "shopitems.csv",
                                      "achievement.csv"};
    for (const auto& p : pictures()) names.push_back(p.name);
    for (const auto& f : kFonts) names.push_back(f + ".fnt");
    for (const auto& p : kParticles) names.push_back(p.name + ".plist");
    for (const auto& m : kMusic) names.push_back(m + ".mp3");
    for (const auto& e : effects()) names.push_back(e + ".mp3");
    // EXPECT instead of ASSERT, so one run lists every missing file.
    for (const auto& n : names) EXPECT_TRUE(fs::is_regular_file(kPack + "/" + n)) << n;
}

TEST(AssetPack, PicturesDecodeWithTheirSizes) {
    for (const auto& p : pictures()) {
        SurfacePtr s = loadRgba(kPack + "/" + p.name);
        // Has to stop the test here, since the size checks below dereference the surface.
        ASSERT_TRUE(s) << p.name << ": " << IMG_GetError();
        EXPECT_EQ(s->w, p.width) << p.name;
        EXPECT_EQ(s->h, p.height) << p.name;
    }
}

TEST(AssetPack, PackStaysSmall) {
    // Counts the files directly in the pack folder; subfolders are not entered. The limit is
    // 10485760 bytes, and the total must stay below it.
    uintmax_t bytes = 0;
    for (const auto& entry : fs::directory_iterator(kPack))
        if (entry.is_regular_file()) bytes += entry.file_size();
    EXPECT_LT(bytes, 10u * 1024 * 1024);
}

TEST(AssetPack, SheetListsEveryFrameInsideItsTexture) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file((kPack + "/tiles_default.plist").c_str()));
    std::string sizeText;
    auto rects = sheetRects(doc, sizeText);
    SurfacePtr texture = loadRgba(kPack + "/tiles_default.png");
    ASSERT_TRUE(texture);
    int w = 0, h = 0;
    // The size written in the sheet must match the real picture, because the frames below are
    // checked against these two numbers.
    ASSERT_EQ(std::sscanf(sizeText.c_str(), "{%d,%d}", &w, &h), 2);
    EXPECT_EQ(w, texture->w);
    EXPECT_EQ(h, texture->h);
    for (const auto& name : sheetFrames()) {
        // Checked before the lookup, since operator[] on a map would quietly add an all-zero
        // rectangle for a missing name.
        ASSERT_TRUE(rects.count(name)) << name;
        const Rect& r = rects[name];
        EXPECT_TRUE(insideTexture(r, w, h)) << name;
    }
    // Gems are drawn for a 40-point gem at twice its size; the game scales them by width.
    for (int i = 1; i <= 9; ++i) EXPECT_EQ(rects[numbered("gp_gem%02d.png", i)].w, 80);
}

// A hostile sheet's numbers once overflowed the frame check (x + w past INT_MAX wrapped and
// passed); they are read and compared without overflow now.
TEST(AssetPack, FrameChecksHoldOnHostileNumbers) {
    struct Case {
        const char* text;
        // `inside` has a meaning only where `parses` is true.
        bool parses, inside;
    };
    // The second and third rows go past the int range when added: 2147483600 + 100 is 2147483700,
    // above 2147483647. Then come a negative origin, an empty width, a number that is itself too
    // large, a missing brace and trailing text.
    const Case cases[] = {
        {"{{10,20},{80,80}}", true, true},
        {"{{2147483647,0},{1,1}}", true, false},
        {"{{0,2147483600},{4,100}}", true, false},
        {"{{-5,0},{8,8}}", true, false},
        {"{{0,0},{0,8}}", true, false},
        {"{{0,0},{99999999999,1}}", false, false},
        {"{{0,0},{8,8}", false, false},
        {"{{0,0},{8,8}} and more", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Rect r{};
        EXPECT_EQ(parseRect(c.text, r), c.parses);
        // Rows that do not parse may leave `r` half filled or even plausible, so the second check
        // is limited to those that do.
        if (c.parses) {
            EXPECT_EQ(insideTexture(r, 1024, 1024), c.inside);
        }
    }
}

TEST(AssetPack, GemSilhouettesDifferPairwise) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file((kPack + "/tiles_default.plist").c_str()));
    std::string sizeText;
    auto rects = sheetRects(doc, sizeText);
    SurfacePtr texture = loadRgba(kPack + "/tiles_default.png");
    ASSERT_TRUE(texture);
    std::vector<std::vector<bool>> masks;
    for (int i = 1; i <= 9; ++i) {
        const Rect& r = rects[numbered("gp_gem%02d.png", i)];
        // The pixel loop below reads straight from memory, so a rectangle outside the texture must
        // end the test first.
        ASSERT_TRUE(insideTexture(r, texture->w, texture->h)) << i;
        std::vector<bool> mask(size_t(r.w) * r.h);
        auto* px = static_cast<const uint8_t*>(texture->pixels);
        // A row starts at y times the pitch, which is in bytes and may be wider than the picture;
        // each pixel takes 4 bytes, alpha last. Pixel (2,1) of a rectangle at (10,20) is read at
        // 21 * pitch + 12 * 4 + 3. Requiring alpha above 200 leaves faint edge pixels out of the
        // shape.
        for (int y = 0; y < r.h; ++y)
            for (int x = 0; x < r.w; ++x)
                mask[size_t(y) * r.w + x] =
                    px[size_t(r.y + y) * texture->pitch + (r.x + x) * 4 + 3] > 200;
        masks.push_back(mask);
    }
    // Each pair is compared once: 9 gems make 36 pairs.
    for (size_t a = 0; a < masks.size(); ++a)
        for (size_t b = a + 1; b < masks.size(); ++b) {
            size_t both = 0, either = 0;
            // The masks are flat lists, so equal positions mean equal pixels only while the gems
            // share one width; the sheet test holds them all to 80.
            for (size_t i = 0; i < masks[a].size() && i < masks[b].size(); ++i) {
                both += masks[a][i] && masks[b][i];
                either += masks[a][i] || masks[b][i];
            }
            // Two fully transparent pictures would otherwise divide zero by zero below.
            ASSERT_GT(either, 0u);
            // Shared area divided by combined area: 3400 pixels in common out of 4000 gives 0.85
            // and fails, 3200 gives 0.80 and passes.
            EXPECT_LT(double(both) / either, 0.85) << "gems " << a + 1 << " and " << b + 1;
        }
}

TEST(AssetPack, FontsParseAndCoverPrintableAscii) {
    for (const auto& font : kFonts) {
        SCOPED_TRACE(font);
        std::istringstream in(readFile(kPack + "/" + font + ".fnt"));
        std::string line, pageFile;
        // kerningCount starts at -1, so a font without a "kernings" line fails the comparison even
        // when it has no pairs.
        int scaleW = 0, scaleH = 0, lineHeight = 0, kerningCount = -1, kernings = 0;
        std::set<int> chars;
        while (std::getline(in, line)) {
            auto f = fntFields(line);
            if (line.rfind("common ", 0) == 0) {
                scaleW = std::atoi(f["scaleW"].c_str());
                scaleH = std::atoi(f["scaleH"].c_str());
                lineHeight = std::atoi(f["lineHeight"].c_str());
            } else if (line.rfind("page ", 0) == 0) {
                pageFile = f["file"];
            } else if (line.rfind("char ", 0) == 0) {
                int x = std::atoi(f["x"].c_str()), y = std::atoi(f["y"].c_str());
                int w = std::atoi(f["width"].c_str()), h = std::atoi(f["height"].c_str());
                // The page size comes from the "common" line, so that line must stand before the
                // characters; until then both limits are 0. A missing field reads as 0.
                EXPECT_TRUE(x >= 0 && y >= 0 && x + w <= scaleW && y + h <= scaleH) << line;
                EXPECT_GT(std::atoi(f["xadvance"].c_str()), 0) << line;
                chars.insert(std::atoi(f["id"].c_str()));
            } else if (line.rfind("kernings ", 0) == 0) {
                // The trailing space in the prefix tells this count line apart from the single
                // "kerning " lines.
                kerningCount = std::atoi(f["count"].c_str());
            } else if (line.rfind("kerning ", 0) == 0) {
                ++kernings;
                // Looks only at characters read so far, so the pairs must follow the character
                // lines in the file.
                EXPECT_TRUE(chars.count(std::atoi(f["first"].c_str())) &&
                            chars.count(std::atoi(f["second"].c_str())))
                    << line;
            }
        }
        EXPECT_GT(lineHeight, 0);
        // The 95 printable ASCII characters, from the space to the tilde.
        for (int c = 32; c <= 126; ++c) EXPECT_TRUE(chars.count(c)) << "character " << c;
        EXPECT_EQ(kerningCount, kernings);
        EXPECT_GT(kernings, 0) << "kerning pairs from the face";
        SurfacePtr page = loadRgba(kPack + "/" + pageFile);
        ASSERT_TRUE(page) << pageFile;
        // Character positions are given in pixels of a scaleW by scaleH page, so a picture of
        // another size would shift every glyph.
        EXPECT_EQ(page->w, scaleW);
        EXPECT_EQ(page->h, scaleH);
    }
}

TEST(AssetPack, FontsCoverEveryCharacterOfTheTablesNames) {
    // Indexes count from 0: the fourth column of the shop table and the second of the
    // achievements.
    std::set<int> names = tableColumnCharacters("shopitems.csv", 3);
    std::set<int> achievements = tableColumnCharacters("achievement.csv", 1);
    names.insert(achievements.begin(), achievements.end());
    // Without this, a missing table or a moved column could leave the set empty, and the loop
    // below would pass without checking anything.
    ASSERT_GT(names.size(), 20u);
    for (const auto& font : kFonts) {
        std::set<int> chars = fontCharacters(font);
        for (int c : names) EXPECT_TRUE(chars.count(c)) << font << " lacks character " << c;
    }
}

TEST(AssetPack, ParticleFilesAreCompleteAndNameExistingTextures) {
    const std::vector<std::string> required = {"maxParticles",      "angle",
                                               "angleVariance",     "duration",
                                               "blendFuncSource",   "blendFuncDestination",
                                               "startColorRed",     "startColorGreen",
                                               "startColorBlue",    "startColorAlpha",
                                               "finishColorRed",    "finishColorAlpha",
                                               "startParticleSize", "finishParticleSize",
                                               "emitterType",       "gravityx",
                                               "gravityy",          "speed",
                                               "particleLifespan",  "sourcePositionx",
                                               "sourcePositiony",   "textureFileName"};
    for (const auto& p : kParticles) {
        SCOPED_TRACE(p.name);
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_file((kPack + "/" + p.name + ".plist").c_str()));
        std::map<std::string, std::string> values;
        pugi::xml_node dict = doc.child("plist").child("dict");
        for (pugi::xml_node key = dict.child("key"); key; key = key.next_sibling("key"))
            values[key.text().get()] = key.next_sibling().text().get();
        for (const auto& k : required) EXPECT_TRUE(values.count(k)) << k;
        // If the key is missing, the path ends at the pack folder itself, which is not a regular
        // file, so the check still fails.
        EXPECT_TRUE(fs::is_regular_file(kPack + "/" + values["textureFileName"]))
            << values["textureFileName"];
        int src = std::atoi(values["blendFuncSource"].c_str()),
            dst = std::atoi(values["blendFuncDestination"].c_str());
        // Two combinations pass: source 770 with destination 771 or with 1. A missing value reads
        // as 0 and fails.
        EXPECT_TRUE(src == 770 && (dst == 771 || dst == 1)) << src << "," << dst;
        // Missing text reads as 0, which fails both branches: an endless effect needs exactly -1
        // and any other a positive duration.
        double duration = std::atof(values["duration"].c_str());
        if (p.endless)
            EXPECT_EQ(duration, -1.0);
        else
            EXPECT_GT(duration, 0.0);
    }
}

TEST(AssetPack, GlassShatterFitsFifteenGemsInABatchOf500) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file((kPack + "/glassShatter.plist").c_str()));
    pugi::xml_node dict = doc.child("plist").child("dict");
    for (pugi::xml_node key = dict.child("key"); key; key = key.next_sibling("key"))
        if (std::string(key.text().get()) == "maxParticles") {
            // All 15 bursts together must fit: 33 particles each make 495 and pass, 34 make 510
            // and fail.
            EXPECT_LE(15 * key.next_sibling().text().as_int(), 500);
        }
}

// Decodes through the sound engine's own mixer, which only the sound engine closes.
class AssetSounds : public ::testing::Test {
protected:
    void SetUp() override {
        // The last argument 0 keeps a driver already chosen in the environment. It must be set
        // before the device is opened, and the dummy driver lets the tests run on machines without
        // sound hardware.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        ASSERT_TRUE(engine::SoundEngine::shared()->openDevice()) << Mix_GetError();
    }
    // GoogleTest runs this even after a fatal failure in SetUp(), so each test leaves the engine
    // shut down.
    void TearDown() override { engine::SoundEngine::shutdown(); }

    // Decoded samples of a sound, mixed down to mono floats.
    static std::vector<float> decode(const std::string& name, int& rate) {
        int channels = 0;
        Uint16 format = 0;
        // SDL_mixer converts a loaded sound to the open device's format, so this rate and channel
        // count describe the decoded samples, not the file.
        Mix_QuerySpec(&rate, &format, &channels);
        Mix_Chunk* chunk = Mix_LoadWAV((kPack + "/" + name).c_str());
        std::vector<float> mono;
        // Samples are read as signed 16-bit in native byte order below. Any other format, like a
        // failed load, returns an empty list, which the callers assert against.
        if (!chunk || format != AUDIO_S16SYS) {
            if (chunk) Mix_FreeChunk(chunk);
            return mono;
        }
        auto* s = reinterpret_cast<const int16_t*>(chunk->abuf);
        // alen counts bytes, and a frame holds one 2-byte sample per channel: 176400 bytes in
        // stereo are 44100 frames.
        size_t frames = chunk->alen / (2 * channels);
        mono.resize(frames);
        for (size_t i = 0; i < frames; ++i) {
            float sum = 0;
            // Channels alternate within a frame. Dividing by 32768 brings samples into -1 to 1: a
            // left sample of 16384 beside a silent right one averages to 0.25.
            for (int c = 0; c < channels; ++c) sum += s[i * channels + c] / 32768.0f;
            mono[i] = sum / channels;
        }
        Mix_FreeChunk(chunk);
        return mono;
    }

    // Root mean square, the usual measure of loudness. The sum is divided by the full `count`,
    // which must not be 0, so samples past the end count as silence.
    static double rms(const std::vector<float>& s, size_t from, size_t count) {
        double sum = 0;
        for (size_t i = from; i < from + count && i < s.size(); ++i) sum += double(s[i]) * s[i];
        return std::sqrt(sum / count);
    }
};

TEST_F(AssetSounds, EffectsDecodeToShortSounds) {
    for (const auto& e : effects()) {
        int rate = 0;
        std::vector<float> s = decode(e + ".mp3", rate);
        ASSERT_FALSE(s.empty()) << e << ": " << Mix_GetError();
        // The samples are already mono, so their number divided by the rate is the length in
        // seconds.
        double seconds = double(s.size()) / rate;
        EXPECT_GE(seconds, 0.05) << e;
        EXPECT_LE(seconds, 3.0) << e;
        EXPECT_GT(rms(s, 0, s.size()), 0.005) << e << " is audible";
    }
}

TEST_F(AssetSounds, MusicLoopsLastTheirLengthAndStartAndEndNearSilence) {
    for (const auto& m : kMusic) {
        int rate = 0;
        std::vector<float> s = decode(m + ".mp3", rate);
        ASSERT_FALSE(s.empty()) << m << ": " << Mix_GetError();
        double seconds = double(s.size()) / rate;
        EXPECT_GE(seconds, 20.0) << m;
        EXPECT_LE(seconds, 60.0) << m;
        // 50 milliseconds, 2205 samples at a rate of 44100. Quiet edges let a loop jump from its
        // end to its start without a click.
        size_t edge = size_t(rate * 0.05);
        EXPECT_LT(rms(s, 0, edge), 0.005) << m << " starts near silence";
        EXPECT_LT(rms(s, s.size() - edge, edge), 0.005) << m << " ends near silence";
        // Two seconds around the midpoint: for a 30-second loop, from second 14 to second 16. This
        // catches a track that passes the edge checks only because it is silent throughout.
        EXPECT_GT(rms(s, s.size() / 2 - rate, size_t(rate) * 2), 0.03)
            << m << " is audible in the middle";
    }
}

// Two fresh runs of the generator, file by file.
TEST(AssetGenerator, TwoRunsWriteTheSameBytes) {
    const std::string generator = std::string(LUMORA_BINARY_DIR) + "/tools/assetgen/assetgen";
    ASSERT_TRUE(fs::is_regular_file(generator));
    // The process id keeps test processes running side by side out of each other's folders.
    fs::path base = fs::temp_directory_path() / ("lumora-assetgen-" + std::to_string(::getpid()));
    // Clears what an earlier process with the same id may have left, which would otherwise mix
    // into the listings.
    fs::remove_all(base);
    std::vector<fs::path> runs = {base / "a", base / "b"};
    for (const auto& dir : runs) {
        // The quotes keep paths with spaces whole. Only normal output is dropped; error messages
        // still show.
        std::string command = "'" + generator + "' '" + dir.string() + "' > /dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(runs[0]))
        names.insert(entry.path().filename().string());
    std::set<std::string> other;
    for (const auto& entry : fs::directory_iterator(runs[1]))
        other.insert(entry.path().filename().string());
    // Names are compared before contents, so a file written by just one run is reported as such.
    EXPECT_EQ(names, other);
    // Two runs that wrote nothing would also be equal; this rules that out.
    EXPECT_GT(names.size(), 150u);
    // Comparing inside EXPECT_TRUE keeps binary contents out of the failure message, which then
    // gives just the file's name.
    for (const auto& n : names)
        EXPECT_TRUE(readFile((runs[0] / n).string()) == readFile((runs[1] / n).string()))
            << n << " differs";
    fs::remove_all(base);
}

}  // namespace
