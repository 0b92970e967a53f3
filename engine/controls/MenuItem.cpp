#include "engine/controls/MenuItem.h"

namespace engine {

bool MenuItem::init() {
    setAnchorPoint({0.5f, 0.5f});
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    RefPtr<MenuItem> keep(this);  // the callback may remove the item (or its whole screen)
    MenuCallback callback = callback_;
    callback(this);
}

}  // namespace engine
