// BitmapFont: a loaded .fnt font with its page textures, shared by every label using it.
// Fonts are loaded once by name; a missing or malformed font is logged once and is null.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/FntFile.h"
#include "engine/render/Texture.h"

namespace engine {

class BitmapFont {
public:
    /// The font of the .fnt resource `name`; null when it is missing or malformed.
    static std::shared_ptr<const BitmapFont> load(const std::string& name);
    /// Forgets every loaded font (labels keep the ones they use).
    static void removeAll();

    const FntFile& file() const { return file_; }
    /// The texture of page `index` (the empty texture for a page that is not there).
    Texture* page(int index) const;

    BitmapFont(FntFile file, std::vector<RefPtr<Texture>> pages);

private:
    FntFile file_;
    std::vector<RefPtr<Texture>> pages_;
};

}  // namespace engine
