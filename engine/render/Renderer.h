// Renderer: the drawing surface nodes draw on. A frame is recorded (textured triangles, filled
// polygons, clips) and sent at its end, one geometry call per run of the same texture, blend
// mode and clip: to SDL's renderer (a GPU), or drawn by our own PixelCanvas into a software
// canvas. A frame identical to the last one drawn is not sent again, and on a canvas that keeps
// its pixels (ours, or SDL's software renderer) a frame that changed only some shapes redraws
// only the area they cover, before and after. World coordinates map to canvas pixels through the
// view transform; canvas pixels and clips count from the lower left and are flipped for SDL here,
// only here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/render/ChangedAreas.h"

struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Surface;

namespace engine {

class Node;
class PixelCanvas;
class Texture;

enum class BlendMode : uint8_t {
    Normal,    // source over, by the source's alpha
    Additive,  // source times its alpha added to what is there
};

/// One corner of a textured shape: position in node space, texture coordinates 0..1 from the
/// picture's top left, and the colour the texture is multiplied by.
struct TexturedVertex {
    Point position;
    Point texCoord;
    Color4B color;
};

/// A copy of the canvas, rows from the top; at() counts y from the bottom like the canvas.
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<Color4B> data;

    /// The pixel at canvas (x, y), y from the bottom; transparent black outside.
    Color4B at(int x, int y) const;
    /// Writes the pixels as a PNG file; false (after a log line) when it cannot.
    bool savePng(const std::string& path) const;
};

class Renderer {
public:
    /// Draws through `sdl` (not owned) onto a canvas of width x height pixels.
    Renderer(SDL_Renderer* sdl, int canvasWidth, int canvasHeight);
    /// Draws itself into `canvas` (not owned; 32 bits a pixel, red, green and blue in the low
    /// 24 bits: ARGB8888 or RGB888), the software canvas.
    explicit Renderer(SDL_Surface* canvas);
    /// Takes the textures living on the SDL renderer with it and empties the picture caches.
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    int canvasWidth() const { return canvasWidth_; }
    int canvasHeight() const { return canvasHeight_; }
    /// Maps world coordinates onto canvas pixels (y up); identity by default.
    void setViewTransform(const AffineTransform& worldToCanvas);
    const AffineTransform& viewTransform() const { return view_; }

    /// Draws the tree of `root` (null: nothing) as one frame: beginFrame, visit, endFrame.
    /// True when the frame was sent (the caller presents it).
    bool drawScene(Node* root);
    /// Starts recording a frame.
    void beginFrame();
    /// Queues a textured quad; corners are bottom-left, bottom-right, top-left, top-right.
    void drawQuad(Texture* texture, BlendMode blend, const AffineTransform& nodeToWorld,
                  const TexturedVertex (&corners)[4]);
    /// Queues textured triangles, three vertices each (`count` is rounded down to a multiple).
    void drawTriangles(Texture* texture, BlendMode blend, const AffineTransform& nodeToWorld,
                       const TexturedVertex* vertices, size_t count);
    /// Queues a filled convex polygon with its corners in order (either direction).
    void drawPolygon(const AffineTransform& nodeToWorld, const Point* points, size_t count,
                     Color4B fill, BlendMode blend = BlendMode::Normal);
    /// Clips what follows to the canvas rectangle (x, y from the lower left, in pixels),
    /// within any clip already pushed.
    void pushClip(int x, int y, int width, int height);
    /// Ends the innermost clip.
    void popClip();
    /// Ends the frame: sends it to SDL unless it equals the last frame sent. True when sent
    /// (the caller presents it, or only changedArea() of it).
    bool endFrame();
    /// The parts of the canvas the last sent frame redrew, in SDL pixels (top-left origin).
    const ChangedAreas& changedAreas() const { return changed_; }
    /// True when the last sent frame redrew the whole canvas.
    bool redrewAll() const;
    /// A software canvas draws into `canvas` from now on (of the same size and kind), all of it
    /// on the next frame; false (after a log line) when it cannot.
    bool setCanvas(SDL_Surface* canvas);
    /// A software canvas samples pictures drawn scaled between their nearest texels (as SDL's
    /// renderers do under a "linear" scale quality); off by default.
    void setSmoothScaling(bool smooth);
    /// Makes the next endFrame send its frame even if nothing changed (window exposed).
    void invalidate() { invalidated_ = true; }

    /// Pixels the software canvas keeps in copies of pictures it samples smoothly (0 without
    /// one).
    int smoothCopyPixels() const;
    /// Geometry runs the last sent frame drew (one drawn in several changed areas counts once).
    int drawCallCount() const { return drawCalls_; }
    /// Geometry runs recorded in the frame being (or last) recorded.
    int recordedRunCount() const;
    /// A copy of what the canvas (or the SDL renderer's target) shows.
    Pixels readPixels() const;
    /// The SDL renderer frames go to; null for a software canvas of our own.
    SDL_Renderer* sdlRenderer() const { return sdl_; }

private:
    struct Run;
    struct Frame;  // the recorded shapes, in SDL's own vertex and rectangle types

    void appendVertex(const AffineTransform& toSdl, const TexturedVertex& vertex);
    /// The clip the next shape is recorded under (an index into the frame's clips, or -1).
    int currentClip() const;
    /// Replays the recorded frame inside `area` of the canvas (SDL pixels).
    void send(const SDL_Rect& area);
    /// The same, drawn by the software canvas.
    void draw(const SDL_Rect& area);

    SDL_Renderer* sdl_ = nullptr;
    SDL_Surface* canvas_ = nullptr;
    std::unique_ptr<PixelCanvas> pixelCanvas_;  // draws into canvas_
    int canvasWidth_;
    int canvasHeight_;
    AffineTransform view_;
    AffineTransform worldToSdl_;    // view_, then y flipped
    std::unique_ptr<Frame> frame_;  // being recorded
    std::unique_ptr<Frame> sent_;   // last sent to SDL
    std::vector<int> clipStack_;    // indices into frame_.clips; -2 marks an empty clip
    ChangedAreas changed_;
    std::vector<uint8_t> runDrawn_;  // by run of the frame being sent: drawn in some area
    int drawCalls_ = 0;
    bool keepsCanvas_;          // the target still holds the last frame when the next one starts
    bool sdlSoftware_ = false;  // SDL's own software renderer: copies plain rectangles
    bool invalidated_ = true;
};

/// The director's design frame in canvas pixels (lower-left origin): the view transform the
/// backends give their renderer.
AffineTransform designToCanvasTransform();

}  // namespace engine
