/*
 * Saves a window's position, size and fullscreen flag under a common key prefix, and fits the
 * saved values to the displays present at the next start. restore settles the size first, then
 * picks a display, shrinks the window to it and only then positions it, because centring and
 * clamping both need the final size.
 */
#include "engine/backend/WindowPlacement.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/storage/UserDefaults.h"

namespace engine {

namespace {

constexpr const char* kKeyPrefix = "window.";
constexpr const char* kX = "window.x";
constexpr const char* kY = "window.y";
constexpr const char* kWidth = "window.width";
constexpr const char* kHeight = "window.height";
constexpr const char* kFullscreen = "window.fullscreen";
constexpr int kMaxSide = 16384;
// Stands for a missing key. Zero or -1 would not do, since a window on a display left of or above
// the main one has negative coordinates.
constexpr int kAbsent = INT_MIN;

// The shared area of window and display. Both sides must be positive, as two negative ones would
// multiply into a false overlap.
long long overlap(const WindowPlacement& p, const WindowPlacement::Area& a) {
    const long long w = std::min(p.x + p.w, a.x + a.w) - std::max(p.x, a.x);
    const long long h = std::min(p.y + p.h, a.y + a.h) - std::max(p.y, a.y);
    return w > 0 && h > 0 ? w * h : 0;
}

}  // namespace

std::optional<WindowPlacement> WindowPlacement::restore(UserDefaults& store,
                                                        const std::vector<Area>& displays) {
    WindowPlacement p;
    p.w = store.getInt(kWidth, kAbsent);
    p.h = store.getInt(kHeight, kAbsent);
    // With neither side stored there is nothing to report, so this ends silently. If just one is
    // missing, its INT_MIN fails the range check below and is logged.
    if (displays.empty() || (p.w == kAbsent && p.h == kAbsent)) return std::nullopt;
    if (p.w < kMinSide || p.h < kMinSide || p.w > kMaxSide || p.h > kMaxSide) {
        log("stored window size %d x %d is out of range; the window takes its default place", p.w,
            p.h);
        return std::nullopt;
    }
    p.fullscreen = store.getBool(kFullscreen, false);
    p.x = store.getInt(kX, kAbsent);
    p.y = store.getInt(kY, kAbsent);

    // The display holding most of the window, else the first one (where it is centred).
    const Area* home = nullptr;
    long long best = 0;
    if (p.x != kAbsent && p.y != kAbsent) {
        for (const Area& area : displays) {
            // Strictly greater: a display sharing nothing is not chosen, and on a tie the earlier
            // one stays.
            if (const long long shared = overlap(p, area); shared > best) {
                best = shared;
                home = &area;
            }
        }
    }
    const bool placed = home != nullptr;
    if (!placed) {
        if (p.x != kAbsent && p.y != kAbsent)
            log("stored window position %d, %d is off every display; moved onto the first", p.x,
                p.y);
        home = &displays.front();
    }
    if (p.w > home->w || p.h > home->h) {
        // One factor for both sides keeps the proportions: 2000 x 1000 on a 1000 x 800 display
        // gives min(0.5, 0.8) = 0.5, so 1000 x 500.
        const double fit =
            std::min(static_cast<double>(home->w) / p.w, static_cast<double>(home->h) / p.h);
        const int w = std::max(kMinSide, static_cast<int>(std::floor(p.w * fit)));
        const int h = std::max(kMinSide, static_cast<int>(std::floor(p.h * fit)));
        log("stored window size %d x %d does not fit its display; shrunk to %d x %d", p.w, p.h, w,
            h);
        p.w = w;
        p.h = h;
    }
    if (!placed) {
        p.x = home->x + (home->w - p.w) / 2;
        p.y = home->y + (home->h - p.h) / 2;
    } else {
        // Partly off its display: pulled in whole.
        p.x = std::clamp(p.x, home->x, std::max(home->x, home->x + home->w - p.w));
        // The inner max keeps the upper bound from falling below the lower one, which std::clamp
        // requires, when the minimum side exceeds the display.
        p.y = std::clamp(p.y, home->y, std::max(home->y, home->y + home->h - p.h));
    }
    return p;
}

bool WindowPlacement::isPlacementKey(const std::string& key) {
    // Matches at the start only, so any new placement key must begin with the prefix to be
    // recognised.
    return key.rfind(kKeyPrefix, 0) == 0;
}

void WindowPlacement::remember(UserDefaults& store) const {
    store.setInt(kX, x);
    store.setInt(kY, y);
    store.setInt(kWidth, w);
    store.setInt(kHeight, h);
    store.setBool(kFullscreen, fullscreen);
}

}  // namespace engine
