// Ui: the shared look of buttons, panels, rows and labels: glossy rounded bodies lit from the
// top left, a dark outline of the body's own hue, bold white words with a dark outline.
#pragma once

#include <cairo.h>

#include <functional>
#include <string>

#include "Canvas.h"
#include "Text.h"

namespace assetgen {

/// A button colour: top and bottom of the body gradient and the outline.
struct Tone {
    Rgba top, bottom, edge;
};

namespace tone {
extern const Tone amber;   // main actions: Race, Play, Buy
extern const Tone teal;    // Zen, Continue, Send
extern const Tone violet;  // secondary actions: Settings, Main Menu, Previous
extern const Tone green;   // confirm: Done, Accept, Next
extern const Tone rose;    // New Game, Back
extern const Tone grey;    // Sold and disabled looks
extern const Tone blue;    // login, control types
}  // namespace tone

/// A glossy rounded button body filling the picture (room left for its shadow).
void buttonBody(cairo_t* cr, int w, int h, const Tone& tone, double radius = -1);
/// A whole button: body plus a centred word; `icon`, when given, is drawn in a square of the
/// button's height on the left and the word is centred in the rest.
void button(cairo_t* cr, int w, int h, const Tone& tone, const std::string& word,
            const std::function<void(cairo_t*, double cx, double cy, double size)>& icon = {},
            double textSize = 0);
/// The style of words on buttons for a tone.
TextStyle buttonText(const Tone& tone, double size);
/// A round glossy button with a pictogram.
void roundButton(cairo_t* cr, int size, const Tone& tone,
                 const std::function<void(cairo_t*, double cx, double cy, double size)>& icon);
/// A dark glass panel with a light rim and a soft shadow in the rectangle (x, y, w, h).
void glassPanel(cairo_t* cr, double x, double y, double w, double h, double radius, const Rgba& top,
                const Rgba& bottom, const Rgba& rim);
/// A heading word: gold with a dark outline.
TextStyle headingText(double size);

}  // namespace assetgen
