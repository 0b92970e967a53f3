// SpriteFrame: one picture on a texture: its rectangle there, whether it is stored turned,
// and how trimming moved it inside its original size.
#pragma once

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/render/Texture.h"

namespace engine {

class SpriteFrame : public Ref {
public:
    /// A frame on `texture` (retained). `rect` is in texture pixels from the top left, sized
    /// as the picture is seen (unturned); `rotated` means it is stored turned 90 degrees
    /// clockwise, so it covers rect's height x width there. `offset` moves the trimmed picture's
    /// centre from the original's centre (y up); `originalSize` is the size before trimming.
    /// Autoreleased.
    static SpriteFrame* create(Texture* texture, const Rect& rect, bool rotated, Point offset,
                               Size originalSize);
    /// The whole of `texture` as one frame. Autoreleased.
    static SpriteFrame* create(Texture* texture);

    Texture* texture() const { return texture_.get(); }
    const Rect& rect() const { return rect_; }
    bool isRotated() const { return rotated_; }
    Point offset() const { return offset_; }
    Size originalSize() const { return originalSize_; }

private:
    SpriteFrame(Texture* texture, const Rect& rect, bool rotated, Point offset, Size originalSize);

    RefPtr<Texture> texture_;
    Rect rect_;
    bool rotated_;
    Point offset_;
    Size originalSize_;
};

}  // namespace engine
