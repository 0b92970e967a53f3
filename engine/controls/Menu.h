// Menu: a layer that hands touches to its menu items. It claims a touch that lands on an
// enabled, visible item (and swallows it), keeps that item selected while the finger stays on
// it, and activates it when the finger is lifted there. One touch at a time; a cancelled
// touch activates nothing. The standard menu takes touches at priority -128; subclasses
// choose their own through touchPriority().
#pragma once

#include <initializer_list>
#include <vector>

#include "engine/controls/MenuItem.h"
#include "engine/core/Layer.h"

namespace engine {

class Menu : public Layer {
public:
    static constexpr int kDefaultPriority = -128;

    /// An empty menu at (0, 0). Autoreleased.
    static Menu* create();
    /// A menu holding `items` (z-order 0, in order). Autoreleased.
    static Menu* createWithItems(const std::vector<MenuItem*>& items);
    static Menu* createWithItem(MenuItem* item);

    /// The priority the menu registers its touches with (lower goes first).
    virtual int touchPriority() const { return kDefaultPriority; }
    /// Enables or disables every item.
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    /// Stacks the items top to bottom, `padding` apart, centred on the menu's origin.
    void alignItemsVertically(float padding = 5.0f);
    /// Lines the items up left to right, `padding` apart, centred on the menu's origin.
    void alignItemsHorizontally(float padding = 5.0f);
    /// The item being touched, or null.
    MenuItem* selectedItem() const { return selectedItem_.get(); }

    bool touchBegan(Touch* touch) override;
    void touchMoved(Touch* touch) override;
    void touchEnded(Touch* touch) override;
    void touchCancelled(Touch* touch) override;
    void registerWithTouchDispatcher() override;
    void onExit() override;

protected:
    /// Adds `items` and enables touch; subclasses' factories call it after construction.
    bool initWithItems(const std::vector<MenuItem*>& items);
    /// The enabled, visible item under the world point `location`, or null.
    MenuItem* itemAt(Point location) const;
    /// Forgets the touch being tracked, unselecting its item.
    void releaseSelection();
    /// Called when a menu inside this one (in one of its items) registers at `priority`.
    virtual void menuInsideRegistered(int /*priority*/) {}
    /// Tells every menu this one sits in that it registered at touchPriority().
    void tellEnclosingMenus();

private:
    RefPtr<MenuItem> selectedItem_;  // held, as a callback may remove it
    bool tracking_ = false;
    bool enabled_ = true;
};

}  // namespace engine
