// WindowPlacement: where the window was (position, size, fullscreen), kept in the store under
// keys of its own and put back at the next start onto a display that exists. A stored place off
// every display is moved onto the nearest one, a size that does not fit is shrunk to fit, and a
// value out of range is dropped, each with one log line.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace engine {

class UserDefaults;

struct WindowPlacement {
    /// A display's usable area, in the desktop's coordinates.
    struct Area {
        int x = 0, y = 0, w = 0, h = 0;
    };

    int x = 0, y = 0;  // the window's top-left corner in desktop coordinates
    int w = 0, h = 0;  // its size in points (without decorations)
    bool fullscreen = false;

    /// The smallest window side put back (points).
    static constexpr int kMinSide = 120;

    /// The placement stored in `store`, fitted onto one of `displays`; none when nothing usable
    /// is stored (or there is no display), so the window takes its default place.
    static std::optional<WindowPlacement> restore(UserDefaults& store,
                                                  const std::vector<Area>& displays);
    /// Writes this placement into `store` (not flushed).
    void remember(UserDefaults& store) const;
    /// True for the store keys that hold a placement (they are the window's, not the game's).
    static bool isPlacementKey(const std::string& key);
};

}  // namespace engine
