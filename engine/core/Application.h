// Application: the game's entry points for the life-cycle events. The backend creates the
// window (or the headless surface), then raises these on the main thread.
#pragma once

namespace engine {

class Application {
public:
    Application();
    virtual ~Application();

    /// The application the backend drives (the last one constructed), or null.
    static Application* shared();

    /// The engine is ready: set up the director and run the first scene; false aborts.
    virtual bool applicationDidFinishLaunching() = 0;
    /// The window lost focus or was minimised, or the application is about to quit.
    virtual void applicationDidEnterBackground() = 0;
    /// The window is back in front.
    virtual void applicationWillEnterForeground() = 0;
    /// A game controller in use was unplugged (its player may have walked away).
    virtual void applicationControllerLost() {}
    /// The application quits: after its last background event, before the director ends. Work
    /// running beside the main thread is stopped and joined here.
    virtual void applicationWillTerminate() {}
};

}  // namespace engine
