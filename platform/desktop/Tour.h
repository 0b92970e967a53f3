// Tour: plays the real screens by touch, headless, and writes one PNG per screen into a folder
// (the README's pictures). Each stop is a row of one table: how to reach its screen from the
// stop before, and the picture's name. The game runs on a scratch profile the tour prepares.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Touch.h"

namespace engine {
class Application;
class HeadlessBackend;
class Node;
}  // namespace engine

class Tour {
public:
    Tour(engine::HeadlessBackend& backend, std::string directory)
        : backend_(backend), directory_(std::move(directory)) {}

    /// Writes the scratch profile the stops expect (coins, a few achievements, the sample
    /// social folder and its pictures) into the current writable directory.
    static void prepareProfile();
    /// Launches `application` and visits every stop; false, after a log line, when a screen
    /// does not come or a picture cannot be written.
    bool run(engine::Application& application);

    // What a stop does to reach its screen.
    /// Touches the button that shows `picture` and waits out the menu's handler delay.
    bool press(const char* picture);
    /// Touches `node` at its drawn centre and waits out the menu's handler delay.
    bool press(const engine::Node* node);
    /// Presses the back key.
    void pressBack();
    /// Presses a navigation key (an arrow, select) and steps a frame for the touches it makes.
    bool key(engine::NavigationKey key);
    /// Walks the focus ring with the arrows onto the button showing `picture`, then selects it
    /// and waits out the menu's handler delay.
    bool selectByKeys(const char* picture);
    /// Steps `seconds` of frames; true, so that a stop can chain it.
    bool wait(float seconds);
    /// Steps until `condition` holds (at most `seconds`); answers whether it does.
    bool waitUntil(const std::function<bool()>& condition, float seconds = 10.0f);
    /// Steps until the running scene holds a node of type T (at most `seconds`).
    template <class T>
    bool waitFor(float seconds = 5.0f);

private:
    bool shoot(const char* name);

    engine::HeadlessBackend& backend_;
    std::string directory_;
};
