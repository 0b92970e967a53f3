/*
 * Holds one texture for a group of child sprites and compares each child with it on adding, since
 * the renderer sends shapes as one run only while texture, blend mode and clip stay the same.
 */
#include "engine/render/SpriteBatchNode.h"

#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"

namespace engine {

SpriteBatchNode* SpriteBatchNode::create(const std::string& file, size_t capacity) {
    return createWithTexture(TextureCache::shared().get(file), capacity);
}

SpriteBatchNode* SpriteBatchNode::createWithTexture(Texture* texture, size_t /*capacity*/) {
    // The renderer's buffers grow to the largest frame once; the capacity needs no reserving.
    SpriteBatchNode* batch = engine::create<SpriteBatchNode>();
    batch->texture_ = texture ? texture : TextureCache::shared().emptyTexture();
    return batch;
}

void SpriteBatchNode::addChild(Node* child, int zOrder, int tag) {
    auto* sprite = dynamic_cast<Sprite*>(child);
    // A sprite without a frame passes, as it draws nothing. A mismatch is only logged; the child
    // is added all the same.
    if (!sprite || (sprite->spriteFrame() && sprite->texture() != texture_.get())) {
        log("SpriteBatchNode: a child not drawn from the batch's texture splits the batch");
    }
    Node::addChild(child, zOrder, tag);
}

}  // namespace engine
