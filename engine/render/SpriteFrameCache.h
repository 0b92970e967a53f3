// SpriteFrameCache: the frames of loaded sprite sheets, by frame name. Sheets are XML plists
// ("frames" keyed by name; "metadata" with "format" and "textureFileName"), formats 0 to 3.
// A malformed sheet or frame is logged and skipped; a name never loaded is logged once.
#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/Ref.h"
#include "engine/render/SpriteFrame.h"

namespace engine {

class PlistValue;

class SpriteFrameCache {
public:
    static SpriteFrameCache& shared();

    /// Loads every frame of the sheet `plist`, its picture being the one the sheet names (or
    /// the plist's name with ".png"); a sheet already loaded is not read again. False when the
    /// sheet could not be read at all.
    bool addSpriteFramesWithFile(const std::string& plist);
    /// The same with the picture given.
    bool addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
    /// Adds (or replaces) one frame under `name`.
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    /// The frame called `name`, or null (logged the first time a name is asked for in vain).
    SpriteFrame* spriteFrameByName(const std::string& name);
    /// Forgets every frame, every loaded sheet and every name reported missing.
    void removeSpriteFrames();
    /// Number of frames held.
    size_t size() const { return frames_.size(); }

private:
    /// Adds the frames of a parsed sheet on `texture`; answers how many were malformed.
    int addFrames(const PlistValue& frames, int format, Texture* texture);

    std::unordered_map<std::string, RefPtr<SpriteFrame>> frames_;
    std::unordered_set<std::string> loadedSheets_;
    std::unordered_set<std::string> reportedMissing_;
};

}  // namespace engine
