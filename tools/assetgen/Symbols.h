// Symbols: the pictograms used on buttons, icons and the help pictures, each drawn centred at
// (cx, cy) within a square of the given size, in the pack's ink style (a light fill with a
// dark outline) unless a colour is given.
#pragma once

#include <cairo.h>

#include <string>

#include "Canvas.h"

namespace assetgen::symbol {

/// Fills the current path with `fill` over a `width`-wide outline of `edge`.
void ink(cairo_t* cr, const Rgba& fill, const Rgba& edge, double width);

void stopwatch(cairo_t* cr, double cx, double cy, double s, const Rgba& face = hex(0xFFFFFF));
void clock(cairo_t* cr, double cx, double cy, double s, const Rgba& rim);
void hourglass(cairo_t* cr, double cx, double cy, double s);
void lotus(cairo_t* cr, double cx, double cy, double s);
void gear(cairo_t* cr, double cx, double cy, double s);
void trophy(cairo_t* cr, double cx, double cy, double s);
void question(cairo_t* cr, double cx, double cy, double s);
void arrow(cairo_t* cr, double cx, double cy, double s, double angle, const Rgba& fill);
void swapArrows(cairo_t* cr, double cx, double cy, double s);
void slideArrows(cairo_t* cr, double cx, double cy, double s);
void finger(cairo_t* cr, double cx, double cy, double s);
void bomb(cairo_t* cr, double cx, double cy, double s);
void superRing(cairo_t* cr, double cx, double cy, double s, const Rgba& colour);
void coin(cairo_t* cr, double cx, double cy, double s);
void chain(cairo_t* cr, double cx, double cy, double s);
void gift(cairo_t* cr, double cx, double cy, double s, const Rgba& box);
void bag(cairo_t* cr, double cx, double cy, double s);
void crown(cairo_t* cr, double cx, double cy, double s);
void flag(cairo_t* cr, double cx, double cy, double s);
void lock(cairo_t* cr, double cx, double cy, double s, const Rgba& body);
void person(cairo_t* cr, double cx, double cy, double s, const Rgba& fill);
void podium(cairo_t* cr, double cx, double cy, double s);
void grid(cairo_t* cr, double cx, double cy, double s, int filled);
void pause(cairo_t* cr, double cx, double cy, double s);
void star(cairo_t* cr, double cx, double cy, double s, const Rgba& fill);
void infinity(cairo_t* cr, double cx, double cy, double s);
void explosion(cairo_t* cr, double cx, double cy, double s);
/// A bold word or number in the ink style.
void word(cairo_t* cr, const std::string& text, double cx, double cy, double size,
          const Rgba& fill = hex(0xFFFFFF), const Rgba& edge = hex(0x2A1A00));

}  // namespace assetgen::symbol
