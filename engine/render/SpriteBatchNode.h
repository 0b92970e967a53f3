// SpriteBatchNode: a parent for many sprites of one texture. Its children are drawn in the
// tree's order as usual; since they share the texture and blend mode, the renderer sends them
// all in one geometry call. A child drawn from anything else is logged (it splits the batch).
#pragma once

#include <string>

#include "engine/core/Node.h"
#include "engine/render/Texture.h"

namespace engine {

class SpriteBatchNode : public Node {
public:
    /// A batch for the picture `file`; `capacity` is the expected number of sprites.
    /// Autoreleased.
    static SpriteBatchNode* create(const std::string& file, size_t capacity = 29);
    /// A batch for `texture`. Autoreleased.
    static SpriteBatchNode* createWithTexture(Texture* texture, size_t capacity = 29);

    Texture* texture() const { return texture_.get(); }
    using Node::addChild;
    /// Adds a child, normally a sprite drawn from the batch's texture.
    void addChild(Node* child, int zOrder, int tag) override;

private:
    RefPtr<Texture> texture_;
};

}  // namespace engine
