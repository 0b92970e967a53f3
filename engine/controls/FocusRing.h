// FocusRing: walks the buttons on screen with the navigation keys. It offers the enabled,
// visible items of the menus a touch would reach, in the touch dispatcher's order, down to the
// first layer that takes every touch (a modal dialog); a direction moves to the nearest button
// that way, select answers the centre to press as a finger would. The focused button wears a
// frame while keys are in use; the mouse hides it. It knows no game: any menu walks the same.
#pragma once

#include <optional>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/core/Touch.h"

namespace engine {

class DrawNode;
class MenuItem;

class FocusRing {
public:
    /// The one ring of the process.
    static FocusRing& shared();

    /// A navigation key no layer took: a direction moves the focus (the first key only shows it);
    /// select answers the design point of the focused button's centre, to be pressed.
    std::optional<Point> navigate(NavigationKey key);
    /// A key or a pad was used: the frame shows. A finger or the mouse: it hides.
    void keysUsed();
    void pointerUsed();
    /// True since the last navigation key, until a finger or the mouse is used.
    bool keysInUse() const { return keysInUse_; }
    /// Drops a focus that no longer leads anywhere (its menu went, a dialog covered it) and, while
    /// keys are in use, shows the frame on the button now offered first. Once a frame.
    void refresh();

    /// The focused button, or null.
    MenuItem* focused() const { return focused_.get(); }
    /// The direction key that brings the focus nearer `target` (the way it mostly lies); any
    /// key while nothing is focused. For scripted walks (the tour, tests).
    NavigationKey keyTowards(const MenuItem* target) const;
    /// The buttons a key can reach now, most urgent menu first.
    std::vector<MenuItem*> reachableItems() const;
    /// The frame's colour (a warm gold to begin with).
    void setFrameColour(Color4F colour) { colour_ = colour; }

    /// Back to a fresh start: nothing focused, keys not in use, the first colour.
    void reset();

private:
    FocusRing() = default;
    void focus(MenuItem* item);
    void showFrame();
    void hideFrame();

    RefPtr<MenuItem> focused_;
    RefPtr<DrawNode> frame_;  // a child of the focused item while shown
    bool keysInUse_ = false;
    Color4F colour_ = kGold;

    static constexpr Color4F kGold{1.0f, 0.84f, 0.3f, 1.0f};
};

}  // namespace engine
