// Backdrops: the full-screen moods behind every screen (640 x 960, shown at half size), and the
// soft clouds of the menus. Each mood is deep and dark enough that gems stand out on it.
#pragma once

#include <cairo.h>

#include <string>

#include "Canvas.h"

namespace assetgen {

enum class Sparkles { Bubbles, Stars, Fireflies, Embers, Aurora, Nebula, Petals };

struct Mood {
    Rgba top, bottom;
    Rgba glowA, glowB;
    Sparkles sparkles;
    std::string seed;
};

/// Paints a full backdrop of the mood over the whole w x h target.
void backdrop(cairo_t* cr, int w, int h, const Mood& mood);
/// A soft cloud of blurred puffs filling w x h, in colour c.
void cloud(cairo_t* cr, int w, int h, const Rgba& c, const std::string& seed, int puffs);
/// A glass frame for a scrolling list: the window (x, y, w, h) in pixels.
void listWell(cairo_t* cr, double x, double y, double w, double h);

}  // namespace assetgen
