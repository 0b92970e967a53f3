// The window's place kept in the store and put back onto the displays there are now: each case
// stores a place, lists the displays (a simulated desktop), and checks where the window goes and
// the one log line a value off every display or out of range gives.
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "engine/backend/WindowPlacement.h"
#include "engine/core/Log.h"
#include "engine/storage/UserDefaults.h"
#include "support/TempDir.h"

using namespace engine;
using Area = WindowPlacement::Area;

namespace {

const Area kLaptop{0, 0, 1920, 1050};           // its usable area, panels aside
const Area kLeftMonitor{-1280, 0, 1280, 1024};  // a second display left of it

struct Stored {
    int x, y, w, h;
    bool fullscreen;
};

TEST(WindowPlacement, ComesBackOntoADisplayThatExists) {
    struct Case {
        const char* what;
        std::optional<Stored> stored;
        std::vector<Area> displays;
        std::optional<Stored> placed;  // none: the window takes its default place
        const char* logged;            // the line logged, or "" for none
    };
    const Case cases[] = {
        {"nothing stored", std::nullopt, {kLaptop}, std::nullopt, ""},
        {"where it was",
         Stored{200, 50, 640, 960, false},
         {kLaptop},
         Stored{200, 50, 640, 960, false},
         ""},
        {"fullscreen",
         Stored{200, 50, 480, 720, true},
         {kLaptop},
         Stored{200, 50, 480, 720, true},
         ""},
        {"on the second display",
         Stored{-1000, 20, 640, 960, false},
         {kLaptop, kLeftMonitor},
         Stored{-1000, 20, 640, 960, false},
         ""},
        {"partly off its display",
         Stored{1700, 400, 640, 960, false},
         {kLaptop},
         Stored{1280, 90, 640, 960, false},
         ""},
        {"its display is gone",
         Stored{-1000, 20, 640, 960, false},
         {kLaptop},
         Stored{640, 45, 640, 960, false},
         "is off every display"},
        {"too tall for the display",
         Stored{0, 0, 800, 2100, false},
         {kLaptop},
         Stored{0, 0, 400, 1050, false},
         "does not fit its display; shrunk to 400 x 1050"},
        {"too small to be a window",
         Stored{10, 10, 3, 960, false},
         {kLaptop},
         std::nullopt,
         "stored window size 3 x 960 is out of range"},
        {"absurdly large",
         Stored{10, 10, 640, 99999, false},
         {kLaptop},
         std::nullopt,
         "out of range"},
        {"no display at all", Stored{10, 10, 640, 960, false}, {}, std::nullopt, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        UserDefaults store;
        ASSERT_TRUE(store.open(dir.path()));
        if (c.stored) {
            WindowPlacement{c.stored->x, c.stored->y, c.stored->w, c.stored->h,
                            c.stored->fullscreen}
                .remember(store);
        }
        clearLog();
        setLogToStderr(false);
        const std::optional<WindowPlacement> placed = WindowPlacement::restore(store, c.displays);
        setLogToStderr(true);
        ASSERT_EQ(placed.has_value(), c.placed.has_value());
        if (placed) {
            EXPECT_EQ(placed->x, c.placed->x);
            EXPECT_EQ(placed->y, c.placed->y);
            EXPECT_EQ(placed->w, c.placed->w);
            EXPECT_EQ(placed->h, c.placed->h);
            EXPECT_EQ(placed->fullscreen, c.placed->fullscreen);
        }
        if (*c.logged) {
            EXPECT_EQ(logCount(c.logged), 1);
            EXPECT_EQ(logLines().size(), 1u);
        } else {
            EXPECT_TRUE(logLines().empty()) << logLines().front();
        }
        store.close();
    }
}

}  // namespace
