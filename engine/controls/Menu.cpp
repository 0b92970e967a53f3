/*
 * Routes one touch at a time to item nodes: touchBegan claims it when an item lies under the
 * finger, touchMoved shifts the selection as the finger slides, and touchEnded activates the item
 * still selected. tracking_ and selectedItem_ carry the state between these calls, and
 * releaseSelection clears both at the end. On registration the menu also reports its priority to
 * the menus above it, so that an enclosing list can move ahead of it.
 */
#include "engine/controls/Menu.h"

#include <algorithm>

#include "engine/controls/ClipsTouches.h"

namespace engine {

bool isTouchable(const Node* node, Point location) {
    for (const Node* n = node; n; n = n->parent()) {
        // A node scaled to nothing has no inverse transform to hit-test with: it shows nothing.
        if (!n->isVisible() || n->nodeToParentTransform().determinant() == 0.0f) return false;
        // Clipping is asked of ancestors only. A node that clips its own content must check its
        // own window, as ScrollList::touchBegan does.
        if (auto* clip = dynamic_cast<const ClipsTouches*>(n); clip && n != node) {
            if (!clip->showsTouchAt(location)) return false;
        }
    }
    return true;
}

Menu* Menu::create() {
    return createWithItems({});
}

Menu* Menu::createWithItem(MenuItem* item) {
    return createWithItems({item});
}

Menu* Menu::createWithItems(const std::vector<MenuItem*>& items) {
    auto* menu = new Menu();
    menu->initWithItems(items);
    return autoreleased(menu);
}

bool Menu::initWithItems(const std::vector<MenuItem*>& items) {
    if (!Layer::init()) return false;
    setPosition(0, 0);
    for (MenuItem* item : items) {
        if (item) addChild(item);
    }
    setTouchEnabled(true);
    return true;
}

void Menu::registerWithTouchDispatcher() {
    registerTouches(touchPriority(), true);
    tellEnclosingMenus();
}

void Menu::tellEnclosingMenus() {
    for (Node* up = parent(); up; up = up->parent()) {
        if (auto* menu = dynamic_cast<Menu*>(up)) menu->menuInsideRegistered(touchPriority());
    }
}

void Menu::setEnabled(bool enabled) {
    enabled_ = enabled;
    for (Node* child : children()) {
        if (auto* item = dynamic_cast<MenuItem*>(child)) item->setEnabled(enabled);
    }
}

void Menu::alignItemsVertically(float padding) {
    // Starting at minus one padding leaves gaps only between items: two items 20 high with padding
    // 5 give -5 + 25 + 25 = 45, so their centres land at 12.5 and -12.5.
    float height = -padding;
    for (Node* child : children())
        height += child->contentSize().height * child->scaleY() + padding;
    float y = height / 2.0f;
    for (Node* child : children()) {
        float h = child->contentSize().height * child->scaleY();
        child->setPosition(0, y - h / 2.0f);
        y -= h + padding;
    }
}

void Menu::alignItemsHorizontally(float padding) {
    float width = -padding;
    for (Node* child : children()) width += child->contentSize().width * child->scaleX() + padding;
    float x = -width / 2.0f;
    for (Node* child : children()) {
        float w = child->contentSize().width * child->scaleX();
        child->setPosition(x + w / 2.0f, 0);
        x += w + padding;
    }
}

MenuItem* Menu::itemAt(Point location) const {
    const auto& items = children();
    for (auto it = items.rbegin(); it != items.rend(); ++it) {  // the topmost first
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (!item || !item->isEnabled() || !isTouchable(item, location)) continue;
        if (item->rect().contains(item->convertToNodeSpace(location))) return item;
    }
    return nullptr;
}

bool Menu::touchBegan(Touch* touch) {
    if (tracking_ || !enabled_ || !isTouchable(this, touch->location())) return false;
    MenuItem* item = itemAt(touch->location());
    if (!item) return false;
    tracking_ = true;
    selectedItem_ = item;
    item->selected();
    return true;
}

void Menu::touchMoved(Touch* touch) {
    if (!tracking_) return;
    MenuItem* item = isTouchable(this, touch->location()) ? itemAt(touch->location()) : nullptr;
    // Sliding within one item changes nothing; sliding off all items leaves a null selection while
    // tracking goes on, so the finger can come back.
    if (item == selectedItem_.get()) return;
    if (selectedItem_) selectedItem_->unselected();
    selectedItem_ = item;
    if (item) item->selected();
}

void Menu::touchEnded(Touch* touch) {
    (void)touch;
    if (!tracking_) return;
    // This reference outlives releaseSelection, which drops the member's. The selection is cleared
    // before activation, so the callback finds the menu idle and no member is touched after it.
    RefPtr<MenuItem> item = selectedItem_;
    releaseSelection();
    // An item taken out of the menu while the finger was down is not activated.
    if (item && item->parent() == this) item->activate();
}

void Menu::touchCancelled(Touch* touch) {
    (void)touch;
    releaseSelection();
}

void Menu::releaseSelection() {
    if (selectedItem_ && selectedItem_->parent() == this) selectedItem_->unselected();
    selectedItem_ = RefPtr<MenuItem>();
    tracking_ = false;
}

void Menu::onExit() {
    releaseSelection();
    Layer::onExit();
}

}  // namespace engine
