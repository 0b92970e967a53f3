// MenuItem: a touchable item of a Menu. The menu selects it while a finger is on it and
// activates it when the finger is lifted there; activation calls its callback. Hidden or
// disabled items take no touch. Colour and opacity cascade into what the item shows.
#pragma once

#include <functional>

#include "engine/core/Node.h"

namespace engine {

class MenuItem;
/// What an item calls when activated; it receives the item (its tag tells which one).
using MenuCallback = std::function<void(MenuItem*)>;

class MenuItem : public Node {
public:
    /// Calls the callback (when enabled and set); the menu's use when a finger is lifted here.
    virtual void activate();
    /// The finger is on the item.
    virtual void selected() { selected_ = true; }
    /// The finger left the item or was lifted.
    virtual void unselected() { selected_ = false; }
    bool isSelected() const { return selected_; }
    /// A disabled item takes no touch.
    virtual void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    void setCallback(MenuCallback callback) { callback_ = std::move(callback); }
    /// True when activating it does something.
    bool hasCallback() const { return static_cast<bool>(callback_); }

    /// The area that takes touches, in the item's own space.
    Rect rect() const { return {Point(), contentSize()}; }
    bool init() override;

protected:
    explicit MenuItem(MenuCallback callback) : callback_(std::move(callback)) {}

private:
    MenuCallback callback_;
    bool enabled_ = true;
    bool selected_ = false;
};

}  // namespace engine
