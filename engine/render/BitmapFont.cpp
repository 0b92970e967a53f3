/*
 * Turns a font name into a shared font: load() answers from the map when it can, otherwise reads
 * and parses the text, fetches a texture for each page and stores the outcome under the name as
 * given. A null outcome therefore lasts until removeAll(), after which the next load() tries
 * again. Glyph page numbers index the textures through page().
 */
#include "engine/render/BitmapFont.h"

#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/render/TextureCache.h"

namespace engine {
namespace {

// Loaded fonts by name; a name that failed maps to null so it is not read (or logged) again.
std::unordered_map<std::string, std::shared_ptr<const BitmapFont>>& fonts() {
    static std::unordered_map<std::string, std::shared_ptr<const BitmapFont>> loaded;
    return loaded;
}

}  // namespace

BitmapFont::BitmapFont(FntFile file, std::vector<RefPtr<Texture>> pages)
    : file_(std::move(file)), pages_(std::move(pages)) {}

std::shared_ptr<const BitmapFont> BitmapFont::load(const std::string& name) {
    auto& loaded = fonts();
    if (auto it = loaded.find(name); it != loaded.end()) return it->second;
    std::shared_ptr<const BitmapFont> font;
    const FileUtils& files = FileUtils::shared();
    std::string text = files.readText(name);  // a missing file is logged here
    // An empty text can mean a missing file or an empty one. An existing empty file still goes to
    // parse(), which logs it as malformed.
    if (!text.empty() || files.exists(name)) {
        if (auto file = FntFile::parse(text, name)) {
            std::vector<RefPtr<Texture>> pages;
            for (const std::string& page : file->pages) {
                std::string picture = FileUtils::siblingName(name, page);
                if (picture.empty() && !page.empty()) {
                    log("malformed font: %s (page %s leaves its folder)", name.c_str(),
                        page.c_str());
                }
                // A slot is filled even without a picture, so that an index in pages stays equal
                // to the page id the glyphs use.
                pages.emplace_back(picture.empty() ? TextureCache::shared().emptyTexture()
                                                   : TextureCache::shared().get(picture));
            }
            font = std::make_shared<BitmapFont>(std::move(*file), std::move(pages));
        }
    }
    loaded.emplace(name, font);
    return font;
}

void BitmapFont::removeAll() {
    fonts().clear();
}

Texture* BitmapFont::page(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= pages_.size() || !pages_[index]) {
        return TextureCache::shared().emptyTexture();
    }
    return pages_[index].get();
}

}  // namespace engine
