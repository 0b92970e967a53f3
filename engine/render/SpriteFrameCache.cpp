// SpriteFrameCache: reads the sheet formats' geometry strings ("{{x,y},{w,h}}", "{x,y}") and
// keeps only frames that lie on their texture.
#include "engine/render/SpriteFrameCache.h"

#include <cmath>
#include <cstdlib>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/files/Plist.h"
#include "engine/render/TextureCache.h"

namespace engine {
namespace {

// Reads exactly `count` finite numbers from text such as "{{1,2},{3,4}}"; braces, commas and
// spaces separate them.
bool readNumbers(std::string_view text, float* out, int count) {
    // strtof reads up to a terminating zero, which a string_view need not have, so it works on a
    // copy.
    std::string copy(text);
    const char* p = copy.c_str();
    int n = 0;
    while (*p) {
        if (*p == '{' || *p == '}' || *p == ',' || *p == ' ') {
            ++p;
            continue;
        }
        // Tested before the number is stored, so out is never written past count: "{1,2,3}" read
        // for two numbers fails at the 3.
        if (n == count) return false;
        char* end = nullptr;
        float value = std::strtof(p, &end);
        // No progress means the text here is no number; strtof also accepts "nan" and "inf" and
        // turns overflow into infinity, hence the finite test.
        if (end == p || !std::isfinite(value)) return false;
        out[n++] = value;
        p = end;
    }
    return n == count;
}

bool readRect(const PlistValue& value, Rect& rect) {
    float v[4];
    // A negative origin passes here and is left to liesOn; rect stays untouched when the text is
    // refused.
    if (!readNumbers(value.asString(), v, 4) || v[2] < 0.0f || v[3] < 0.0f) return false;
    rect = {v[0], v[1], v[2], v[3]};
    return true;
}

bool readPoint(const PlistValue& value, Point& point) {
    float v[2];
    if (!readNumbers(value.asString(), v, 2)) return false;
    point = {v[0], v[1]};
    return true;
}

bool readSize(const PlistValue& value, Size& size) {
    Point p;
    if (!readPoint(value, p) || p.x < 0.0f || p.y < 0.0f) return false;
    size = {p.x, p.y};
    return true;
}

struct FrameGeometry {
    Rect rect;
    bool rotated = false;
    Point offset;
    Size originalSize;
};

// One frame's dictionary in sheet format 0 (numbers), 1 and 2 (strings) or 3 (texture keys).
bool readFrame(const PlistValue& frame, int format, FrameGeometry& g) {
    if (!frame.isDict()) return false;
    switch (format) {
        case 0: {
            const char* keys[] = {"x",       "y",       "width",         "height",
                                  "offsetX", "offsetY", "originalWidth", "originalHeight"};
            float v[8];
            for (int i = 0; i < 8; ++i) {
                // NAN as the fallback makes an absent key fail the finite test, so all eight
                // numbers are required.
                double value = frame[keys[i]].asReal(NAN);
                if (!std::isfinite(value)) return false;
                v[i] = static_cast<float>(value);
            }
            g.rect = {v[0], v[1], v[2], v[3]};
            g.offset = {v[4], v[5]};
            // The sign of these two numbers is dropped: an originalWidth of -64 is read as 64.
            g.originalSize = {std::fabs(v[6]), std::fabs(v[7])};
            return v[2] >= 0.0f && v[3] >= 0.0f;
        }
        case 1:
        case 2:
            // Format 1 ignores a "rotated" entry, so its frames are always upright.
            g.rotated = format == 2 && frame["rotated"].asBool();
            return readRect(frame["frame"], g.rect) && readPoint(frame["offset"], g.offset) &&
                   readSize(frame["sourceSize"], g.originalSize);
        case 3:
            g.rotated = frame["textureRotated"].asBool();
            return readRect(frame["textureRect"], g.rect) &&
                   readPoint(frame["spriteOffset"], g.offset) &&
                   readSize(frame["spriteSourceSize"], g.originalSize);
        default:
            return false;
    }
}

// True when the frame's pixels (turned if rotated) lie on a texture of the given size.
bool liesOn(const FrameGeometry& g, const Texture* texture) {
    if (texture->empty()) return true;  // the missing picture has been logged already
    // A turned frame swaps its sides on the texture: a 30 x 10 picture at x = 80 on a 100 pixel
    // wide texture ends at 90 when rotated and fits, but at 110 when upright and is refused.
    float w = g.rotated ? g.rect.size.height : g.rect.size.width;
    float h = g.rotated ? g.rect.size.width : g.rect.size.height;
    return g.rect.origin.x >= 0.0f && g.rect.origin.y >= 0.0f &&
           g.rect.origin.x + w <= static_cast<float>(texture->width()) &&
           g.rect.origin.y + h <= static_cast<float>(texture->height());
}

std::string withPngSuffix(const std::string& plist) {
    std::string base = plist;
    // A dot starts a suffix only when no slash follows it: "ui/a.plist" gives "ui/a.png", while
    // "ui.v2/a" keeps its folder and gives "ui.v2/a.png".
    if (size_t dot = base.rfind('.');
        dot != std::string::npos && base.find('/', dot) == std::string::npos) {
        base.resize(dot);
    }
    return base + ".png";
}

}  // namespace

SpriteFrameCache& SpriteFrameCache::shared() {
    static SpriteFrameCache instance;
    return instance;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    return addSpriteFramesWithFile(plist, "");
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist,
                                               const std::string& textureFile) {
    // The plist name alone is the key, so a second call with another textureFile answers true and
    // changes nothing.
    if (loadedSheets_.count(plist)) return true;
    PlistValue sheet = PlistValue::load(plist);
    if (sheet.isNone()) return false;
    const PlistValue& frames = sheet["frames"];
    const PlistValue& metadata = sheet["metadata"];
    int64_t format = metadata["format"].asInteger(0);
    if (!frames.isDict() || format < 0 || format > 3) {
        log("malformed sprite sheet: %s (no frames of a known format)", plist.c_str());
        return false;
    }
    std::string picture = textureFile;
    if (picture.empty()) {
        const std::string& named = metadata["textureFileName"].asString();
        picture = named.empty() ? withPngSuffix(plist) : FileUtils::siblingName(plist, named);
        if (picture.empty()) {
            log("malformed sprite sheet: %s (picture name leaves its folder)", plist.c_str());
            return false;
        }
    }
    // A picture that cannot be loaded comes back as the empty texture, on which liesOn accepts
    // every well-formed frame, so names still resolve. The sheet then counts as loaded, skipped
    // frames or not, and is not read again until removeSpriteFrames.
    int skipped = addFrames(frames, static_cast<int>(format), TextureCache::shared().get(picture));
    if (skipped > 0) log("sprite sheet %s: skipped %d malformed frames", plist.c_str(), skipped);
    loadedSheets_.insert(plist);
    return true;
}

int SpriteFrameCache::addFrames(const PlistValue& frames, int format, Texture* texture) {
    int skipped = 0;
    for (size_t i = 0; i < frames.size(); ++i) {
        FrameGeometry g;
        if (!readFrame(frames.at(i), format, g) || !liesOn(g, texture)) {
            ++skipped;
            continue;
        }
        addSpriteFrame(SpriteFrame::create(texture, g.rect, g.rotated, g.offset, g.originalSize),
                       frames.keyAt(i));
    }
    return skipped;
}

// The map's RefPtr holds the frame past its autorelease; a name already present, even from another
// sheet, gets the new frame.
void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    frames_[name] = frame;
}

SpriteFrame* SpriteFrameCache::spriteFrameByName(const std::string& name) {
    auto it = frames_.find(name);
    if (it != frames_.end()) return it->second.get();
    if (reportedMissing_.insert(name).second) log("missing sprite frame: %s", name.c_str());
    return nullptr;
}

// The three containers are emptied together: were loadedSheets_ kept, a later load of the same
// sheet would answer true without bringing its frames back.
void SpriteFrameCache::removeSpriteFrames() {
    frames_.clear();
    loadedSheets_.clear();
    reportedMissing_.clear();
}

}  // namespace engine
