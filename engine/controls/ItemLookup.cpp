/*
 * Matches buttons to picture files by comparing textures from the shared cache, and turns a node's
 * middle into the world point to touch.
 */
#include "engine/controls/ItemLookup.h"

#include "engine/controls/MenuItemImage.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"

namespace engine {

bool showsPicture(const Sprite* sprite, const std::string& file) {
    const Texture* texture = TextureCache::shared().find(file);
    // Compares the texture objects themselves, so a file the cache does not find matches nothing.
    return sprite && texture && sprite->texture() == texture;
}

MenuItemImage* findImageItem(Node* root, const std::string& picture) {
    if (!root) return nullptr;
    if (auto* item = dynamic_cast<MenuItemImage*>(root)) {
        if (showsPicture(dynamic_cast<Sprite*>(item->normalImage()), picture)) return item;
    }
    // An item that shows another picture is still searched, as buttons can nest.
    for (Node* child : root->children()) {
        if (MenuItemImage* item = findImageItem(child, picture)) return item;
    }
    return nullptr;
}

Point drawnCentre(const Node* node) {
    const Size size = node->contentSize();
    return node->convertToWorldSpace({size.width * 0.5f, size.height * 0.5f});
}

}  // namespace engine
