// The window backend on SDL's dummy video driver: SDL's own mouse, key and window events,
// pushed while the game runs, reach the game through the letterbox and the input queue.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "engine/backend/SdlBackend.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/files/FileUtils.h"
#include "engine/storage/UserDefaults.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

std::vector<std::string> heard;
std::vector<Point> touchedAt;

// Records touches and the back key; pushes SDL events at given frames.
class ScriptLayer : public Layer {
public:
    std::function<void(int frame)> script;

    bool init() override {
        if (!Layer::init()) return false;
        setTouchEnabled(true);
        setKeypadEnabled(true);
        scheduleUpdate();
        return true;
    }
    void update(float) override { script(++frame_); }
    bool touchBegan(Touch* t) override { return note("began", t); }
    void touchEnded(Touch* t) override { note("ended", t); }
    void touchCancelled(Touch*) override { heard.push_back("cancelled"); }
    void keyBackClicked() override { heard.push_back("back"); }
    bool takesNavigationKeys() const override { return true; }
    void navigationKeyPressed(NavigationKey key) override {
        heard.push_back("key " + std::to_string(static_cast<int>(key)));
    }

private:
    bool note(const char* what, Touch* t) {
        heard.push_back(what);
        touchedAt.push_back(t->location());
        return true;
    }
    int frame_ = 0;
};

class ScriptApplication : public Application {
public:
    std::function<void(int frame)> script;
    std::function<void()> onBackground;
    bool applicationDidFinishLaunching() override {
        Scene* scene = Scene::create();
        auto* layer = engine::create<ScriptLayer>();
        layer->script = script;
        scene->addChild(layer);
        Director::shared()->runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override {
        heard.push_back("background");
        Director::shared()->stopAnimation();
        if (onBackground) onBackground();
    }
    void applicationWillEnterForeground() override {
        heard.push_back("foreground");
        Director::shared()->startAnimation();
    }
};

}  // namespace

TEST(SdlBackend, WindowEventsReachTheGameThroughTheInputQueue) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);  // a real SDL window, without a screen
    Director::shared()->reset();
    SdlBackend backend({640, 960});
    ASSERT_TRUE(backend.open());
    int w = 0, h = 0;
    SDL_GetWindowSize(backend.window(), &w, &h);  // fitted to the dummy display
    Uint32 id = SDL_GetWindowID(backend.window());
    auto push = [&](Uint32 type, float canvasX, float canvasY) {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = id;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = static_cast<int>(canvasX * w / 640.0f);
        e.button.y = static_cast<int>(canvasY * h / 960.0f);
        SDL_PushEvent(&e);
    };
    auto pushKey = [&](SDL_Keycode key) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.windowID = id;
        e.key.keysym.sym = key;
        SDL_PushEvent(&e);
    };
    auto pushWindow = [&](Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = id;
        e.window.event = event;
        SDL_PushEvent(&e);
    };
    ScriptApplication application;
    application.script = [&](int frame) {
        if (frame == 2) {
            push(SDL_MOUSEBUTTONDOWN, 320, 240);  // canvas pixels from the top
            push(SDL_MOUSEBUTTONUP, 320, 240);
            pushKey(SDLK_ESCAPE);
            pushKey(SDLK_AC_BACK);
        }
        if (frame == 4) push(SDL_MOUSEBUTTONDOWN, 100, 900);
        if (frame == 6) pushWindow(SDL_WINDOWEVENT_FOCUS_LOST);  // the release never comes
        if (frame == 7) pushWindow(SDL_WINDOWEVENT_CLOSE);
    };
    // Focus comes back at once (after the first loss), so the run is not left sleeping; what
    // comes meanwhile is not heard.
    application.onBackground = [&] {
        push(SDL_MOUSEBUTTONDOWN, 320, 240);  // heard by nobody: the game is in the background
        pushKey(SDLK_ESCAPE);
        pushWindow(SDL_WINDOWEVENT_FOCUS_GAINED);
        application.onBackground = nullptr;
    };
    heard.clear();
    touchedAt.clear();
    EXPECT_EQ(backend.run(application, 120), 0);
    backend.close();
    const std::vector<std::string> expected = {"began",      "ended",      "back",
                                               "back",       "began",      "cancelled",
                                               "background", "foreground", "background"};
    EXPECT_EQ(heard, expected);
    // Design units here are canvas pixels from the lower left; the window is scaled, so a
    // mouse position lands within a window pixel's worth of the point aimed at.
    const Point aimed[] = {{320, 720}, {320, 720}, {100, 60}};
    ASSERT_EQ(touchedAt.size(), 3u);
    const float slack = 640.0f / static_cast<float>(w) + 0.01f;
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(touchedAt[i].x, aimed[i].x, slack);
        EXPECT_NEAR(touchedAt[i].y, aimed[i].y, slack);
    }
    EXPECT_TRUE(Director::shared()->hasEnded());
    Director::shared()->reset();
}

// Keys reach the game as navigation; F11 and Alt+Enter switch desktop fullscreen, and the
// window's state is kept for the next start.
TEST(SdlBackend, KeysSteerTheGameAndFullscreenIsToggledAndKept) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    TempDir store;  // the window's state is kept here between the runs
    FileUtils::shared().setWritableDirectory(store.path());
    struct Run {
        std::vector<std::pair<SDL_Keycode, Uint16>> keys;  // pushed at frame 2
        bool fullscreenAtStart, fullscreenAtEnd;
    };
    const Run runs[] = {
        {{{SDLK_DOWN, KMOD_NONE}, {SDLK_SPACE, KMOD_NONE}, {SDLK_F11, KMOD_NONE}}, false, true},
        {{{SDLK_RETURN, KMOD_LALT}}, true, false},  // the next start is fullscreen, until Alt+Enter
        {{}, false, false},
    };
    for (const Run& run : runs) {
        SCOPED_TRACE(run.keys.size());
        Director::shared()->reset();
        SdlBackend backend({640, 960});
        ASSERT_TRUE(backend.open());
        EXPECT_EQ(backend.isFullscreen(), run.fullscreenAtStart);
        const Uint32 id = SDL_GetWindowID(backend.window());
        ScriptApplication application;
        application.script = [&](int frame) {
            if (frame == 2) {
                for (const auto& [key, mod] : run.keys) {
                    SDL_Event e{};
                    e.type = SDL_KEYDOWN;
                    e.key.windowID = id;
                    e.key.keysym.sym = key;
                    e.key.keysym.mod = mod;
                    SDL_PushEvent(&e);
                }
            }
            if (frame == 5) {
                SDL_Event e{};
                e.type = SDL_QUIT;
                SDL_PushEvent(&e);
            }
        };
        heard.clear();
        EXPECT_EQ(backend.run(application, 60), 0);
        EXPECT_EQ(backend.isFullscreen(), run.fullscreenAtEnd);
        EXPECT_EQ((SDL_GetWindowFlags(backend.window()) & SDL_WINDOW_FULLSCREEN_DESKTOP) ==
                      SDL_WINDOW_FULLSCREEN_DESKTOP,
                  run.fullscreenAtEnd);
        if (run.keys.size() == 3) {
            EXPECT_EQ(heard, (std::vector<std::string>{"key 1", "key 4"}));
        }
        backend.close();
    }
    Director::shared()->reset();
    UserDefaults::shared().close();  // before its folder goes
}
