// ItemLookup: finds what a player sees on screen, for the tests and the screenshot tour that
// drive screens by touch: the button showing a picture, and the point where a finger touches it.
#pragma once

#include <string>

#include "engine/core/Geometry.h"

namespace engine {

class MenuItemImage;
class Node;
class Sprite;

/// True when `sprite` draws the picture `file` (as the texture cache loaded it).
bool showsPicture(const Sprite* sprite, const std::string& file);
/// The first image item below `root` (depth first, drawing order) whose normal image shows
/// `picture`; null when there is none.
MenuItemImage* findImageItem(Node* root, const std::string& picture);
/// The centre of `node`'s content in world (window) units: where a finger touches it.
Point drawnCentre(const Node* node);

}  // namespace engine
