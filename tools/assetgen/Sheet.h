// Sheet: packs frames into one texture and writes it with its sprite-sheet property list
// (format 2: "frames" keyed by name with frame, offset, rotated, sourceColorRect, sourceSize).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "Canvas.h"

namespace assetgen {

struct Frame {
    std::string name;
    Surface surface;
};

/// Packs `frames` (untrimmed, unrotated) and writes `<dir>/<name>.png` and `<dir>/<name>.plist`.
/// Returns the packed texture.
Surface writeSheet(const std::string& dir, const std::string& name, std::vector<Frame>& frames);

}  // namespace assetgen
