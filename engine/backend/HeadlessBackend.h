// HeadlessBackend: runs the engine without a window. Frames advance only when step() is called,
// each by a fixed dt, and touches, keys and back-key presses are injected (touches at window
// pixel points) through the same queue as a real window's input; game controllers, when asked
// for, are heard through SDL as in a window. Frames are drawn by SDL's software renderer
// into a surface of the window's size: on demand (screenshot) or, when configured, every frame.
#pragma once

#include <memory>
#include <string>

#include "engine/backend/Backend.h"
#include "engine/backend/SdlInput.h"
#include "engine/render/Renderer.h"

struct SDL_Surface;
struct SDL_Renderer;

namespace engine {

class Scene;

struct HeadlessConfig {
    int widthPx = 640;
    int heightPx = 960;
    float frameSeconds = 1.0f / 60.0f;
    bool drawEveryFrame = false;        // tests and simulations draw only when they look
    bool listensToControllers = false;  // game controllers (SDL's) are opened and heard
};

class HeadlessBackend : public Backend {
public:
    explicit HeadlessBackend(const HeadlessConfig& config = {});
    ~HeadlessBackend() override;

    /// Launches `application` on a window of the configured pixel size.
    bool launch(Application& application);
    /// Runs one frame of the configured dt (or `dt`): queued input first, then the director.
    void step();
    void step(float dt);
    /// Runs `frames` frames, fewer if the director ends.
    void stepFrames(int frames);

    /// Injects a touch at a window pixel point (top-left origin).
    void touchDown(Point windowPixel, int id = 0) {
        queueTouch(TouchPhase::Began, id, windowPixel);
    }
    void touchMove(Point windowPixel, int id = 0) {
        queueTouch(TouchPhase::Moved, id, windowPixel);
    }
    void touchUp(Point windowPixel, int id = 0) { queueTouch(TouchPhase::Ended, id, windowPixel); }
    void touchCancel(Point windowPixel, int id = 0) {
        queueTouch(TouchPhase::Cancelled, id, windowPixel);
    }
    /// Injects a press of the back key.
    void pressBack() { queueBackKey(); }
    /// Injects a press of a navigation key (an arrow, Space or Enter; a pad's d-pad or A).
    void pressKey(NavigationKey key) { queueNavigation(key); }
    /// The game controllers heard (with listensToControllers).
    SdlInput& controllers() { return input_; }

    Size pixelSize() const;
    float frameSeconds() const { return config_.frameSeconds; }

    /// Draws the running scene now and answers the canvas.
    Pixels screenshot();
    /// Draws the running scene now and writes the canvas as a PNG file.
    bool saveScreenshot(const std::string& path);
    /// The renderer drawing the canvas (draw calls of the last frame drawn, pixels).
    Renderer& renderer() { return *renderer_; }

protected:
    /// Draws one frame of `scene` (null before the first scene) when drawing every frame.
    virtual void drawFrame(Scene* scene);

private:
    void draw(Scene* scene);

    HeadlessConfig config_;
    SdlInput input_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
};

}  // namespace engine
