// SdlBackend: the real window. A fixed pixel canvas (the director's window) is scaled into the
// window and letterboxed whatever its size; the mouse is the one touch, Escape, Backspace and
// the phone's back key are the back key; focus loss or minimising sends the application to
// the background. Frames are paced by vsync or a timer (never faster than the director's
// interval), a frame in which nothing changed is not presented, and a window with nothing
// scheduled or running (a still screen, a hidden window) sleeps until an event or the next
// timed selector.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/backend/Backend.h"
#include "engine/backend/SdlInput.h"
#include "engine/backend/WindowPlacement.h"
#include "engine/render/Renderer.h"

struct SDL_Renderer;
struct SDL_Window;
union SDL_Event;

namespace engine {

enum class RendererChoice {
    Automatic,    // accelerated unless its GL is itself software; then the software renderer
    Software,     // SDL's software renderer
    Accelerated,  // SDL's accelerated renderer, whatever it runs on
};

struct WindowConfig {
    int canvasWidthPx = 640;
    int canvasHeightPx = 960;
    bool vsync = true;
    RendererChoice renderer = RendererChoice::Automatic;
    std::string title{};             // the window's caption
    bool remembersPlacement = true;  // the window's place is kept in the store and put back
    bool showsRecording = false;     // a replay: the canvas exactly as given, no device input heard
    std::string icon{};  // the window's icon: a picture among the resources; empty: none
};

/// Where the canvas sits in a window: scaled to fit whole, centred, bars around it.
struct Letterbox {
    float scale = 1.0f;
    float offsetX = 0.0f;  // window pixels left of the canvas
    float offsetY = 0.0f;  // window pixels above it

    /// The fit of a canvas into a window, both in pixels.
    static Letterbox fit(int windowWidth, int windowHeight, int canvasWidth, int canvasHeight);
    /// The canvas pixel (top-left origin) under a window point; false in the bars.
    bool toCanvas(float windowX, float windowY, int canvasWidth, int canvasHeight,
                  Point& canvas) const;
};

class SdlBackend : public Backend {
public:
    explicit SdlBackend(const WindowConfig& config = {});
    ~SdlBackend() override;

    /// Opens the window and its renderer; false (after a log line) when SDL cannot.
    bool open();
    /// Launches `application` and runs frames until the director ends, the window closes or
    /// `maxFrames` (when >= 0) have run; the caller then close()s. Answers 0 when the launch
    /// succeeded.
    int run(Application& application, int maxFrames = -1);
    /// Draws the running scene again and writes the window's canvas area as a PNG file.
    bool saveScreenshot(const std::string& path) const;

    Renderer* renderer() const { return renderer_.get(); }
    SDL_Window* window() const { return window_; }
    /// The SDL renderer's name ("software", "opengl", ...).
    const char* rendererName() const;
    /// Desktop fullscreen (the canvas letterboxed on the whole display), or back to the window.
    void setFullscreen(bool on);
    bool isFullscreen() const { return windowed_.fullscreen; }
    /// The canvas size in pixels (the window's pixels at start).
    int canvasWidthPx() const { return config_.canvasWidthPx; }
    int canvasHeightPx() const { return config_.canvasHeightPx; }

protected:
    /// Keeps the window's place in the store for the next start.
    void willClose() override;

private:
    /// Handles one SDL event; false when the window was closed.
    bool handle(const SDL_Event& event);
    /// Fits the canvas into the window's current size.
    void updateLetterbox();
    void drawFrame();
    /// Pauses the audio device before a sleep when nothing plays.
    static void quietSound();
    SDL_Renderer* createRenderer();
    /// The usable areas of the displays there are.
    static std::vector<WindowPlacement::Area> displayAreas();
    /// Keeps the window's place and size while it is a plain window (not fullscreen).
    void noteWindowedPlace();
    /// Shows the resource `picture` as the window's icon.
    void setIcon(const std::string& picture);

    WindowConfig config_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
    Letterbox letterbox_;
    SdlInput input_;
    WindowPlacement windowed_;     // the plain window's place, and whether it is fullscreen
    float pixelsPerPoint_ = 1.0f;  // mouse events come in points
    bool mouseDown_ = false;       // the left button's touch is claimed until it goes up
    bool hidden_ = false;          // minimised or hidden: sleep until an event
    bool presentedVsync_ = false;
    bool softwareRenderer_ = false;  // draws into the window's surface, which keeps its pixels
};

}  // namespace engine
