// ClipsTouches: implemented by nodes that show their children through a window (a scrolling
// list). A menu below such a node takes a touch only where the window shows it.
#pragma once

#include "engine/core/Geometry.h"

namespace engine {

class Node;

class ClipsTouches {
public:
    virtual ~ClipsTouches() = default;
    /// True when the world point `location` lies in the window that shows the children.
    virtual bool showsTouchAt(Point location) const = 0;
    /// Moves what it shows so that `node` (one of its descendants) lies in the window.
    virtual void reveal(const Node* node) = 0;
};

/// True when `node` and all its ancestors are visible, none is scaled to nothing, and no
/// clipping ancestor hides the world point `location`.
bool isTouchable(const Node* node, Point location);

}  // namespace engine
