// Pack: the lists of everything the generator writes, and the helpers that write files.
// Each module adds its pictures to a list; main renders them in parallel and writes them.
#pragma once

#include <cairo.h>

#include <functional>
#include <string>
#include <vector>

#include "Canvas.h"

namespace assetgen {

/// One picture of the pack: its file name, pixel size and how it is drawn.
struct Picture {
    std::string name;
    int width = 0;
    int height = 0;
    std::function<void(cairo_t*)> draw;
    bool opaque = false;  // written without an alpha channel
};
using PictureList = std::vector<Picture>;

/// The frames of the gem sheet "tiles_default".
void addSheetFrames(PictureList& list);
/// Backgrounds, the board, panels, rows, buttons and labels of every screen.
void addScreenPictures(PictureList& list);
/// Shop item icons, achievement icons, medals and the unknown-friend picture.
void addIconPictures(PictureList& list);
/// The two help pictures.
void addHelpPictures(PictureList& list);
/// Particle textures and the board's effect sprites.
void addEffectPictures(PictureList& list);
/// The game's desktop icon at 48, 128 and 256 pixels.
void addAppIconPictures(PictureList& list);
/// The scalable desktop icon, `app_icon.svg` in dir. Runs after the parallel jobs: the SVG names
/// its embedded pictures by cairo's process-wide surface count, the same once every job is done.
void writeAppIconSvg(const std::string& dir);

/// Renders a picture into a new surface.
Surface render(const Picture& picture);
/// Writes a surface as PNG (RGB when opaque); exits with a message on failure.
void writePng(cairo_surface_t* s, const std::string& path, bool opaque = false);
/// Writes text to a file; exits with a message on failure.
void writeText(const std::string& path, const std::string& text);
/// Writes bytes to a file; exits with a message on failure.
void writeBytes(const std::string& path, const std::vector<unsigned char>& bytes);

}  // namespace assetgen
