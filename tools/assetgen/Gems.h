// Gems: the nine gem cuts, each its own silhouette as well as its own colour, faceted with the
// light from the top left. Used by the gem sheet and by every picture that shows a gem.
#pragma once

#include <cairo.h>

#include "Canvas.h"

namespace assetgen {

constexpr int kGemTypes = 9;

/// The gem type's colour (the game's type colour table).
Rgba gemColour(int type);
/// The silhouette of gem `type` centred at (cx, cy) with outer radius r, as a path.
void gemPath(cairo_t* cr, int type, double cx, double cy, double r);
/// A complete gem (shadow, facets, rim, outline, sparkle) centred at (cx, cy), radius r.
/// `highlight` draws the brighter glowing frame that flashes over the gem.
void drawGem(cairo_t* cr, int type, double cx, double cy, double r, bool highlight = false);

}  // namespace assetgen
