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
    if (canvas_) SDL_FreeSurface(canvas_);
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
    if (!window_) {
        log("cannot open a window: %s", SDL_GetError());
        return false;
    }
    noteWindowedPlace();
    if (!config_.icon.empty()) setIcon(config_.icon);
    // The canvas is counted in the window's pixels, not its points: on a dense display it
    // holds as many more pixels as the display has per point.
    int pointsW = 0, pointsH = 0, pixelsW = 0, pixelsH = 0;
    SDL_GetWindowSize(window_, &pointsW, &pointsH);
    windowPixels(pixelsW, pixelsH);
    const float density = pointsW > 0 && pixelsW > pointsW && !config_.showsRecording
                              ? static_cast<float>(pixelsW) / pointsW
                              : 1.0f;
    config_.canvasWidthPx = static_cast<int>(std::lround(cw * density));
    config_.canvasHeightPx = static_cast<int>(std::lround(ch * density));
    if (sdl_) {
        renderer_ = std::make_unique<Renderer>(sdl_, config_.canvasWidthPx, config_.canvasHeightPx);
    } else if (openCanvas()) {
        renderer_ = std::make_unique<Renderer>(canvas_);
        renderer_->setSmoothScaling(true);  // as the accelerated renderer, under the hint above
    } else {
        log("cannot open a window: %s", SDL_GetError());
        return false;
    }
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
    if (choice == RendererChoice::Software) return nullptr;
    SDL_Renderer* renderer = SDL_CreateRenderer(window_, -1, vsync);
    SDL_RendererInfo info;
    if (renderer && SDL_GetRendererInfo(renderer, &info) == 0) {
        if (info.flags & SDL_RENDERER_SOFTWARE) {
            // SDL's own software renderer (the only one it had): the canvas draws instead.
            SDL_DestroyRenderer(renderer);
            return nullptr;
        }
        presentedVsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    }
    return renderer;
}

bool SdlBackend::openCanvas() {
    canvas_ = newCanvas();
    return canvas_ != nullptr;
}

SDL_Surface* SdlBackend::newCanvas() const {
    // In the window's own pixel layout when the canvas draws in it, so that showing it is a
    // plain copy (or no copy at all).
    SDL_Surface* window = SDL_GetWindowSurface(window_);
    if (!window) return nullptr;
    Uint32 format = window->format->format;
    if (format != SDL_PIXELFORMAT_RGB888) format = SDL_PIXELFORMAT_ARGB8888;
    SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, config_.canvasWidthPx,
                                                         config_.canvasHeightPx, 32, format);
    if (canvas) SDL_SetSurfaceBlendMode(canvas, SDL_BLENDMODE_NONE);
    return canvas;
}

void SdlBackend::placeCanvas() {
    // Shown at its own size, the canvas is the part of the window's pixels it covers: drawn
    // there directly, nothing to copy. Otherwise it has pixels of its own, stretched in.
    SDL_Surface* window = SDL_GetWindowSurface(window_);  // a new one after a resize
    if (!window) return;
    const Uint32 format = window->format->format;
    const bool inWindow = letterbox_.scale == 1.0f &&
                          (format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* canvas = nullptr;
    if (inWindow) {
        const SDL_Rect area = canvasArea();
        auto* pixels = static_cast<uint8_t*>(window->pixels) +
                       static_cast<ptrdiff_t>(area.y) * window->pitch + 4 * area.x;
        canvas =
            SDL_CreateRGBSurfaceWithFormatFrom(pixels, area.w, area.h, 32, window->pitch, format);
    } else {
        canvas = newCanvas();
    }
    if (!canvas || !renderer_->setCanvas(canvas)) {  // the old one stays
        SDL_FreeSurface(canvas);
        return;
    }
    SDL_FreeSurface(canvas_);
    canvas_ = canvas;
    canvasInWindow_ = inWindow;
}

SDL_Rect SdlBackend::canvasArea() const {
    const float s = letterbox_.scale;
    return {static_cast<int>(std::lround(letterbox_.offsetX)),
            static_cast<int>(std::lround(letterbox_.offsetY)),
            static_cast<int>(std::lround(config_.canvasWidthPx * s)),
            static_cast<int>(std::lround(config_.canvasHeightPx * s))};
}

void SdlBackend::windowPixels(int& width, int& height) const {
    if (sdl_) {
        SDL_GetRendererOutputSize(sdl_, &width, &height);
    } else {
        SDL_GetWindowSizeInPixels(window_, &width, &height);
    }
}

const char* SdlBackend::rendererName() const {
    static SDL_RendererInfo info;
    if (canvas_) return "software";
    return sdl_ && SDL_GetRendererInfo(sdl_, &info) == 0 ? info.name : "none";
}

void SdlBackend::updateLetterbox() {
    int w = 0, h = 0, pointsW = 0, pointsH = 0;
    windowPixels(w, h);
    SDL_GetWindowSize(window_, &pointsW, &pointsH);
    pixelsPerPoint_ = pointsW > 0 ? static_cast<float>(w) / pointsW : 1.0f;
    letterbox_ = Letterbox::fit(w, h, config_.canvasWidthPx, config_.canvasHeightPx);
    renderer_->invalidate();
    barsToPaint_ = true;
    if (!sdl_) {
        placeCanvas();
        return;
    }
    // Drawing happens in canvas pixels: scaled, then offset into the window's middle.
    float s = letterbox_.scale;
    SDL_RenderSetScale(sdl_, s, s);
    SDL_Rect viewport{static_cast<int>(std::lround(letterbox_.offsetX / s)),
                      static_cast<int>(std::lround(letterbox_.offsetY / s)), config_.canvasWidthPx,
                      config_.canvasHeightPx};
    SDL_RenderSetViewport(sdl_, &viewport);
}

void SdlBackend::drawFrame() {
    renderer_->setViewTransform(designToCanvasTransform());
    if (!renderer_->drawScene(Director::shared()->runningScene())) return;
    if (sdl_) {
        SDL_RenderPresent(sdl_);
    } else {
        showCanvas();
    }
}

void SdlBackend::showCanvas() {
    SDL_Surface* window = SDL_GetWindowSurface(window_);
    if (!window) return;
    const SDL_Rect area = canvasArea();
    const bool all = barsToPaint_ || renderer_->redrewAll();
    if (barsToPaint_) {
        // Black around the canvas: above, below, left and right of it.
        const Uint32 black = SDL_MapRGB(window->format, 0, 0, 0);
        const SDL_Rect bars[] = {{0, 0, window->w, area.y},
                                 {0, area.y + area.h, window->w, window->h - area.y - area.h},
                                 {0, area.y, area.x, area.h},
                                 {area.x + area.w, area.y, window->w - area.x - area.w, area.h}};
        for (const SDL_Rect& bar : bars) SDL_FillRect(window, &bar, black);
        barsToPaint_ = false;
    }
    if (!canvasInWindow_ && letterbox_.scale != 1.0f) {
        // Scaled, the whole canvas, so that its parts always meet the same way.
        SDL_Rect to = area;
        if (canvas_->format->format != window->format->format ||
            SDL_SoftStretchLinear(canvas_, nullptr, window, &to) != 0) {
            SDL_BlitScaled(canvas_, nullptr, window, &to);
        }
        SDL_UpdateWindowSurface(window_);
        return;
    }
    // Only what changed reaches the window (unless the canvas is drawn in it), and the screen.
    SDL_Rect shown[ChangedAreas::kMost];
    int count = 0;
    for (const PixelRect& changed : renderer_->changedAreas()) {
        SDL_Rect to{area.x + changed.x, area.y + changed.y, changed.w, changed.h};
        if (!canvasInWindow_) {
            SDL_Rect from{changed.x, changed.y, changed.w, changed.h};
            SDL_BlitSurface(canvas_, &from, window, &to);
        }
        shown[count++] = to;
    }
    if (all) {
        SDL_UpdateWindowSurface(window_);
    } else {
        SDL_UpdateWindowSurfaceRects(window_, shown, count);
    }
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
