// RowList: the scrolling lists of the shop and the achievement screen (and the leaderboard's):
// rows that are menu items showing a row picture, stacked without spacing, shown at half size
// through a window of the screen.
#pragma once

#include "engine/core/Geometry.h"

namespace engine {
class MenuItem;
class Node;
class ScrollList;
class Sprite;
}  // namespace engine

class RowList {
public:
    /// A row of a list: a menu item showing `row` (with what was put on it), no action.
    static engine::MenuItem* row(engine::Sprite* row);
    /// Stacks `list`'s rows top to bottom without spacing, places it at `position` at scale 0.5
    /// seen through `window` (the screen's coordinates), adds it to `screen` at z-order 3 and
    /// settles it in its window.
    static void place(engine::ScrollList* list, engine::Node* screen, engine::Point position,
                      const engine::Rect& window);
};
