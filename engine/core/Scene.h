// Scene: the root of a tree the director runs. It covers the window: its content size is the
// window size in design units and its position places its lower-left corner.
#pragma once

#include "engine/core/Node.h"

namespace engine {

class Scene : public Node {
public:
    /// A new, empty scene the size of the window (autoreleased).
    static Scene* create();
    bool init() override;
};

}  // namespace engine
