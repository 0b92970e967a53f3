// SdlBackend: SDL window, renderer choice, event handling and frame pacing.
#include "engine/backend/SdlBackend.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/FrameClock.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/files/FileUtils.h"
#include "engine/sound/SoundEngine.h"
#include "engine/storage/UserDefaults.h"

namespace engine {
namespace {

constexpr int kDecorationAllowancePx = 64;  // title bar and panels kept clear of the window

double secondsNow() {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

// True when GL would run on the CPU (Mesa's llvmpipe or softpipe, as under Xvfb), where SDL's
// software renderer costs less for the same frame. Without a GPU render node there is no
// hardware GL at all; otherwise the GL implementation is asked through a hidden probe window.
bool glIsEmulated() {
    std::error_code error;
    bool gpu = false;
    for (const auto& node : std::filesystem::directory_iterator("/dev/dri", error)) {
        gpu = gpu || node.path().filename().string().rfind("renderD", 0) == 0;
    }
    if (!gpu) return true;
    SDL_Window* probe = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
    if (!probe) return false;
    bool emulated = false;
    if (SDL_GLContext context = SDL_GL_CreateContext(probe)) {
        using GetString = const unsigned char* (*)(unsigned);
        auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
        const char* name = getString
                               ? reinterpret_cast<const char*>(getString(0x1F01 /* GL_RENDERER */))
                               : nullptr;
        emulated = !name || std::strstr(name, "llvmpipe") || std::strstr(name, "softpipe") ||
                   std::strstr(name, "Software") || std::strstr(name, "swrast");
        SDL_GL_DeleteContext(context);
    }
    SDL_DestroyWindow(probe);
    return emulated;
}

}  // namespace

Letterbox Letterbox::fit(int windowWidth, int windowHeight, int canvasWidth, int canvasHeight) {
    Letterbox box;
    if (canvasWidth <= 0 || canvasHeight <= 0 || windowWidth <= 0 || windowHeight <= 0) return box;
    box.scale = std::min(static_cast<float>(windowWidth) / static_cast<float>(canvasWidth),
                         static_cast<float>(windowHeight) / static_cast<float>(canvasHeight));
    box.offsetX = (static_cast<float>(windowWidth) - canvasWidth * box.scale) * 0.5f;
    box.offsetY = (static_cast<float>(windowHeight) - canvasHeight * box.scale) * 0.5f;
    return box;
}

bool Letterbox::toCanvas(float windowX, float windowY, int canvasWidth, int canvasHeight,
                         Point& canvas) const {
    float x = (windowX - offsetX) / scale;
    float y = (windowY - offsetY) / scale;
    bool inside = x >= 0.0f && y >= 0.0f && x < static_cast<float>(canvasWidth) &&
                  y < static_cast<float>(canvasHeight);
    canvas = {std::clamp(x, 0.0f, static_cast<float>(canvasWidth - 1)),
              std::clamp(y, 0.0f, static_cast<float>(canvasHeight - 1))};
    return inside;
}

SdlBackend::SdlBackend(const WindowConfig& config) : config_(config) {
    Director::shared()->setDrawHook([this](Scene*) { drawFrame(); });
}

SdlBackend::~SdlBackend() {
    Director::shared()->setDrawHook(nullptr);
    renderer_.reset();
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (window_) SDL_DestroyWindow(window_);
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlBackend::open() {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // A software renderer presents through the window system's own framebuffer, not through
    // a GL texture of its own.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        log("cannot open a window: %s", SDL_GetError());
        return false;
    }
    input_.openControllers();
    // The window starts where it was last time (kept in the store), else at the canvas size or
    // smaller to fit the screen; it may be resized.
    const int cw = config_.canvasWidthPx, ch = config_.canvasHeightPx;
    float fit = 1.0f;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        fit = std::min({1.0f, static_cast<float>(usable.w) / cw,
                        static_cast<float>(usable.h - kDecorationAllowancePx) / ch});
        fit = std::max(fit, 0.25f);
    }
    windowed_ = {SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                 static_cast<int>(std::lround(cw * fit)), static_cast<int>(std::lround(ch * fit)),
                 false};
    if (config_.remembersPlacement) {
        if (auto stored = WindowPlacement::restore(UserDefaults::shared(), displayAreas())) {
            windowed_ = *stored;
        }
    }
    window_ = SDL_CreateWindow(config_.title.c_str(), windowed_.x, windowed_.y, windowed_.w,
                               windowed_.h, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window_) sdl_ = createRenderer();
    if (!sdl_) {
        log("cannot open a window: %s", SDL_GetError());
        return false;
    }
    noteWindowedPlace();
    if (!config_.icon.empty()) setIcon(config_.icon);
    // The canvas is counted in the window's pixels, not its points: on a dense display it
    // holds as many more pixels as the display has per point.
    int pointsW = 0, pointsH = 0, pixelsW = 0, pixelsH = 0;
    SDL_GetWindowSize(window_, &pointsW, &pointsH);
    SDL_GetRendererOutputSize(sdl_, &pixelsW, &pixelsH);
    const float density = pointsW > 0 && pixelsW > pointsW && !config_.showsRecording
                              ? static_cast<float>(pixelsW) / pointsW
                              : 1.0f;
    config_.canvasWidthPx = static_cast<int>(std::lround(cw * density));
    config_.canvasHeightPx = static_cast<int>(std::lround(ch * density));
    renderer_ = std::make_unique<Renderer>(sdl_, config_.canvasWidthPx, config_.canvasHeightPx);
    if (windowed_.fullscreen) setFullscreen(true);
    updateLetterbox();
    log("window %d x %d, canvas %d x %d, renderer %s%s", windowed_.w, windowed_.h,
        config_.canvasWidthPx, config_.canvasHeightPx, rendererName(),
        presentedVsync_ ? " with vsync" : "");
    return true;
}

std::vector<WindowPlacement::Area> SdlBackend::displayAreas() {
    std::vector<WindowPlacement::Area> areas;
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect r;
        if (SDL_GetDisplayUsableBounds(i, &r) == 0 && r.w > 0 && r.h > 0) {
            areas.push_back({r.x, r.y, r.w, r.h});
        }
    }
    return areas;
}

void SdlBackend::setIcon(const std::string& picture) {
    const std::vector<uint8_t> bytes = FileUtils::shared().readFile(picture);
    if (bytes.empty()) return;  // the missing resource is logged
    SDL_Surface* icon =
        IMG_Load_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
    if (!icon) {
        log("window icon %s: %s", picture.c_str(), IMG_GetError());
        return;
    }
    SDL_SetWindowIcon(window_, icon);
    SDL_FreeSurface(icon);
}

void SdlBackend::setFullscreen(bool on) {
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        log("cannot %s fullscreen: %s", on ? "go" : "leave", SDL_GetError());
        return;
    }
    windowed_.fullscreen = on;
    updateLetterbox();
}

void SdlBackend::willClose() {
    if (!window_ || !config_.remembersPlacement) return;
    windowed_.remember(UserDefaults::shared());
    UserDefaults::shared().flush();
}

void SdlBackend::noteWindowedPlace() {
    if (SDL_GetWindowFlags(window_) &
        (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED)) {
        return;  // the place to come back to is the last plain window's
    }
    SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
}

SDL_Renderer* SdlBackend::createRenderer() {
    Uint32 vsync = config_.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    RendererChoice choice = config_.renderer;
    if (choice == RendererChoice::Automatic && !SDL_GetHint(SDL_HINT_RENDER_DRIVER)) {
        choice = glIsEmulated() ? RendererChoice::Software : RendererChoice::Accelerated;
    }
    SDL_Renderer* renderer = nullptr;
    if (choice != RendererChoice::Software) {
        renderer = SDL_CreateRenderer(window_, -1, vsync);
    }
    if (!renderer) renderer = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    SDL_RendererInfo info;
    if (renderer && SDL_GetRendererInfo(renderer, &info) == 0) {
        presentedVsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        softwareRenderer_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    }
    return renderer;
}

const char* SdlBackend::rendererName() const {
    static SDL_RendererInfo info;
    return sdl_ && SDL_GetRendererInfo(sdl_, &info) == 0 ? info.name : "none";
}

void SdlBackend::updateLetterbox() {
    int w = 0, h = 0, pointsW = 0, pointsH = 0;
    SDL_GetRendererOutputSize(sdl_, &w, &h);
    SDL_GetWindowSize(window_, &pointsW, &pointsH);
    pixelsPerPoint_ = pointsW > 0 ? static_cast<float>(w) / pointsW : 1.0f;
    letterbox_ = Letterbox::fit(w, h, config_.canvasWidthPx, config_.canvasHeightPx);
    // Drawing happens in canvas pixels: scaled, then offset into the window's middle.
    float s = letterbox_.scale;
    SDL_RenderSetScale(sdl_, s, s);
    SDL_Rect viewport{static_cast<int>(std::lround(letterbox_.offsetX / s)),
                      static_cast<int>(std::lround(letterbox_.offsetY / s)), config_.canvasWidthPx,
                      config_.canvasHeightPx};
    SDL_RenderSetViewport(sdl_, &viewport);
    renderer_->invalidate();
}

void SdlBackend::drawFrame() {
    renderer_->setViewTransform(designToCanvasTransform());
    if (!renderer_->drawScene(Director::shared()->runningScene())) return;
    if (renderer_->redrewAll() || !softwareRenderer_) {
        SDL_RenderPresent(sdl_);
        return;
    }
    // The software renderer draws into the window's own surface: only the changed part of
    // it needs to reach the screen.
    SDL_RenderFlush(sdl_);
    const PixelRect& area = renderer_->changedArea();
    float s = letterbox_.scale;
    int x0 = static_cast<int>(std::floor(letterbox_.offsetX + area.x * s));
    int y0 = static_cast<int>(std::floor(letterbox_.offsetY + area.y * s));
    int x1 = static_cast<int>(std::ceil(letterbox_.offsetX + (area.x + area.w) * s));
    int y1 = static_cast<int>(std::ceil(letterbox_.offsetY + (area.y + area.h) * s));
    SDL_Rect window{x0, y0, x1 - x0, y1 - y0};
    SDL_UpdateWindowSurfaceRects(window_, &window, 1);
}

bool SdlBackend::handle(const SDL_Event& event) {
    const int cw = config_.canvasWidthPx, ch = config_.canvasHeightPx;
    Point canvas;
    switch (event.type) {
        case SDL_QUIT:
            return false;
        case SDL_WINDOWEVENT:
            if (event.window.windowID != SDL_GetWindowID(window_)) return true;
            switch (event.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    return false;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    if (config_.showsRecording) break;  // the recording's own focus plays
                    if (event.window.event != SDL_WINDOWEVENT_FOCUS_LOST) hidden_ = true;
                    mouseDown_ = false;  // its release may never come; enterBackground cancels
                    enterBackground();
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                    if (config_.showsRecording) {
                        renderer_->invalidate();
                        break;
                    }
                    if (event.window.event != SDL_WINDOWEVENT_FOCUS_GAINED) hidden_ = false;
                    if (!hidden_) enterForeground();
                    renderer_->invalidate();
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    updateLetterbox();
                    noteWindowedPlace();
                    break;
                case SDL_WINDOWEVENT_MOVED:
                    noteWindowedPlace();
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                    renderer_->invalidate();
                    break;
                default:
                    break;
            }
            return true;
        case SDL_MOUSEBUTTONDOWN:
            if (config_.showsRecording) return true;  // the recording's own touches play
            // A press in the bars is no touch; a press on the canvas claims the mouse. The game
            // hears nothing while it is in the background.
            if (event.button.button == SDL_BUTTON_LEFT && !mouseDown_ && !inBackground() &&
                letterbox_.toCanvas(event.button.x * pixelsPerPoint_,
                                    event.button.y * pixelsPerPoint_, cw, ch, canvas)) {
                mouseDown_ = true;
                queueTouch(TouchPhase::Began, 0, canvas);
            }
            return true;
        case SDL_MOUSEMOTION:
            if (mouseDown_) {
                letterbox_.toCanvas(event.motion.x * pixelsPerPoint_,
                                    event.motion.y * pixelsPerPoint_, cw, ch, canvas);
                queueTouch(TouchPhase::Moved, 0, canvas);
            }
            return true;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT && mouseDown_) {
                mouseDown_ = false;
                letterbox_.toCanvas(event.button.x * pixelsPerPoint_,
                                    event.button.y * pixelsPerPoint_, cw, ch, canvas);
                queueTouch(TouchPhase::Ended, 0, canvas);
            }
            return true;
        case SDL_KEYDOWN:
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERAXISMOTION: {
            InputEvent input;
            switch (input_.translate(event, input)) {
                case SdlInput::Meaning::Input:
                    // The game hears nothing in the background, nor anything during a replay.
                    if (!inBackground() && !config_.showsRecording) queue(input);
                    break;
                case SdlInput::Meaning::ToggleFullscreen:
                    setFullscreen(!windowed_.fullscreen);
                    break;
                case SdlInput::Meaning::None:
                    break;
            }
            return true;
        }
        default:
            return true;
    }
}

int SdlBackend::run(Application& application, int maxFrames) {
    if (!renderer_ && !open()) return 1;
    if (!launch(application, {static_cast<float>(config_.canvasWidthPx),
                              static_cast<float>(config_.canvasHeightPx)})) {
        return 1;
    }
    Director& director = *Director::shared();
    FrameClock clock(director.animationInterval());
    double nextFrame = secondsNow();
    bool open = true;
    SDL_Event event;
    for (int frames = 0; open && !director.hasEnded() && (maxFrames < 0 || frames < maxFrames);) {
        if (hidden_ || !director.isAnimating()) {
            // Nothing to animate: sleep until an event; a still window is redrawn if exposed.
            quietSound();
            if (maxFrames < 0 ? SDL_WaitEvent(&event) : SDL_WaitEventTimeout(&event, 500)) {
                open = handle(event);
            }
            while (open && SDL_PollEvent(&event)) open = handle(event);
            if (!director.isAnimating()) {
                runFrame(0.0f);  // carries out an end() asked for meanwhile
                if (!hidden_) drawFrame();
            }
            clock.restart();
            nextFrame = secondsNow();
            ++frames;  // a run of N frames ends even while the window sleeps
            continue;
        }
        while (open && SDL_PollEvent(&event)) open = handle(event);
        if (!open) break;
        clock.setInterval(director.animationInterval());
        runFrame(clock.tick(secondsNow()));
        ++frames;
        // A still screen (a run of N frames aside): nothing runs until input or the next
        // timed selector, so the loop sleeps until then. The frame after the wait gets one
        // interval's dt, and the selectors are credited with the time slept.
        const double idle = maxFrames < 0 ? director.secondsUntilWork() : 0.0;
        if (idle > 0.0) {
            quietSound();
            const double start = secondsNow();
            const bool woke =
                std::isinf(idle)
                    ? SDL_WaitEvent(&event)
                    : SDL_WaitEventTimeout(&event, static_cast<int>(std::ceil(idle * 1000.0)));
            if (woke) open = handle(event);
            creditIdleTime(secondsNow() - start);
            clock.restart();
            nextFrame = secondsNow();
            continue;
        }
        // Wait for the next frame's time, handling events meanwhile; after a stall the
        // schedule restarts from now instead of rushing frames to catch up.
        nextFrame += director.animationInterval();
        double now = secondsNow();
        if (nextFrame < now - director.animationInterval()) nextFrame = now;
        while (open && now < nextFrame) {
            int ms = static_cast<int>(std::ceil((nextFrame - now) * 1000.0));
            if (SDL_WaitEventTimeout(&event, std::max(ms, 1))) open = handle(event);
            now = secondsNow();
        }
    }
    return 0;
}

void SdlBackend::quietSound() {
    if (SoundEngine* sound = SoundEngine::existing()) sound->pauseDeviceWhenSilent();
}

bool SdlBackend::saveScreenshot(const std::string& path) const {
    if (!renderer_) return false;
    // Drawn again without presenting: what a presented back buffer holds is not defined.
    renderer_->invalidate();
    renderer_->drawScene(Director::shared()->runningScene());
    return renderer_->readPixels().savePng(path);
}

}  // namespace engine
