// What a picture may cost: a header claiming more than the limits is refused before any pixel
// is decoded, whatever brings the bytes (a file, the cache, a particle file's embedded picture).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "support/PictureBytes.h"
#include "support/TempDir.h"

using namespace engine;
using namespace picture_bytes;

namespace {

// Puts the default limits back whatever a test set.
class PictureLimitsTest : public testing::Test {
protected:
    void SetUp() override {
        setLogToStderr(false);
        clearLog();
    }
    void TearDown() override {
        Texture::setPictureLimits(PictureLimits{});
        TextureCache::shared().removeAll();
        AutoreleasePool::shared().drain();
        setLogToStderr(true);
    }
    static Texture* decode(const std::vector<uint8_t>& bytes) {
        return Texture::createWithImageData(bytes.data(), bytes.size(), "picture");
    }
};

TEST_F(PictureLimitsTest, ClaimsBeyondTheLimitsAreRefusedBeforeDecoding) {
    const std::vector<uint8_t> png = encode("PNG", 8, 6), jpeg = encode("JPG", 8, 6);
    ASSERT_FALSE(png.empty());
    ASSERT_FALSE(jpeg.empty());
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        int width;           // 0: refused
        const char* logged;  // the one line, or null for none
    };
    const std::string bmp = "BM" + std::string(60, '\0');
    const Case cases[] = {
        {"plain PNG", png, 8, nullptr},
        {"plain JPEG", jpeg, 8, nullptr},
        {"PNG claiming 16384 x 16384", pngClaiming(png, 16384, 16384), 0,
         "claims 16384 x 16384 pixels"},
        {"PNG claiming 100000 x 100000", pngClaiming(png, 100000, 100000), 0,
         "claims 100000 x 100000 pixels"},
        {"PNG claiming 4096 x 4096: each side allowed, too many pixels",
         pngClaiming(png, 4096, 4096), 0, "claims 4096 x 4096 pixels"},
        {"PNG claiming 0 x 6", pngClaiming(png, 0, 6), 0, "claims 0 x 6 pixels"},
        {"JPEG claiming 60000 x 60000", jpegClaiming(jpeg, 60000, 60000), 0,
         "claims 60000 x 60000 pixels"},
        {"JPEG cut before its frame header",
         {jpeg.begin(), jpeg.begin() + 20},
         0,
         "not a picture: no PNG or JPEG header"},
        {"BMP", {bmp.begin(), bmp.end()}, 0, "not a picture: no PNG or JPEG header"},
        {"nothing", {}, 0, "not a picture: no PNG or JPEG header"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearLog();
        Texture* texture = decode(c.bytes);
        EXPECT_EQ(texture->width(), c.width);
        if (c.logged) {
            EXPECT_EQ(logLines().size(), 1u);
            EXPECT_EQ(logCount(std::string("missing resource: picture (") + c.logged), 1);
        } else {
            EXPECT_TRUE(logLines().empty());
        }
    }
}

TEST_F(PictureLimitsTest, TheLimitsAreASetting) {
    const std::vector<uint8_t> square = encode("PNG", 8, 8), wide = encode("PNG", 9, 1);
    Texture::setPictureLimits({8, 64});
    EXPECT_EQ(decode(square)->width(), 8);
    EXPECT_TRUE(decode(wide)->empty());
    EXPECT_EQ(logCount("at most 8 a side and 64 in all"), 1);
    Texture::setPictureLimits({16, 32});
    EXPECT_TRUE(decode(square)->empty());
    EXPECT_EQ(decode(wide)->width(), 9);
}

// A picture file (a cached profile picture, say) claiming too much gives the one
// missing-picture line and the empty texture, and is not tried again.
TEST_F(PictureLimitsTest, TheCacheAnswersAnOversizedFileWithTheEmptyTexture) {
    TempDir dir;
    const std::vector<uint8_t> claim = pngClaiming(encode("PNG", 4, 4), 20000, 20000);
    const std::string path =
        dir.write("100.jpg", {reinterpret_cast<const char*>(claim.data()), claim.size()});
    Texture* texture = TextureCache::shared().get(path);
    EXPECT_TRUE(texture->empty());
    EXPECT_EQ(TextureCache::shared().get(path), texture);
    EXPECT_EQ(logLines().size(), 1u);
    EXPECT_EQ(logCount("missing resource: " + path + " (claims 20000 x 20000 pixels"), 1);
}

}  // namespace
