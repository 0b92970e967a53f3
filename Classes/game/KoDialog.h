// KoDialog: the base of the modal dialogs. It takes every touch at -128 and swallows it, so
// nothing behind it reacts while its own menus and controls (registered after it, or at -130)
// still do. It records the tag of the button that closed it in `result` and calls its owner
// back with itself; it leaves its parent on the frame after that callback.
#pragma once

#include <cstdint>

#include "engine/core/Layer.h"

namespace engine {
class MenuItem;
class Sprite;
}  // namespace engine
class KoMenu;

class KoDialog : public engine::Layer {
public:
    static constexpr int kTouchPriority = -128;
    /// The owner's callback: a member function of its target that takes the dialog.
    using Selector = void (engine::Ref::*)(KoDialog*);
    /// Typed form: KoDialog::selectorOf(&GameScene::gameMenuClicked).
    template <class T>
    static Selector selectorOf(void (T::*method)(KoDialog*)) {
        return static_cast<Selector>(method);
    }

    /// Builds the content (empty here).
    virtual void setupDialog() {}
    /// Answers true; kept for the touch handlers' use.
    virtual bool isTouchForMe(engine::Point point);
    /// Calls the owner back (when both target and selector are set), then leaves the parent
    /// on the next frame.
    void closeDialog();
    /// Removes `node`, a child, with cleanup.
    void removeChildNodeAndCleanUp(engine::Node* node);

    bool touchBegan(engine::Touch* touch) override;
    void registerWithTouchDispatcher() override;
    /// A dialog takes every touch: keys walk only its own buttons.
    bool takesEveryTouch() const override { return true; }
    void keyBackClicked() override;

    engine::Ref* target = nullptr;  // not retained: the owner outlives its dialog
    Selector selector = nullptr;
    int32_t result = -1;  // the tag of the button that closed the dialog

protected:
    static constexpr int kPanelTag = 100;

    /// Creates a D, stores the callback, runs setupDialog() and enables touch (autoreleased).
    template <class D>
    static D* create(engine::Ref* owner, Selector callback) {
        D* dialog = new D();
        if (!dialog->initDialog(owner, callback)) {
            delete dialog;
            return nullptr;
        }
        return engine::autoreleased(dialog);
    }
    /// Initialises the layer, stores the callback, builds the content and enables touch.
    bool initDialog(engine::Ref* owner, Selector callback);

    // The panel look that all but the game-over summary share.
    /// Adds the panel "gp_dialog.png" (z-order 100, tag 100); content goes in its coordinates.
    engine::Sprite* addPanel();
    /// The panel, once added.
    engine::Sprite* panel() const { return panel_; }
    /// Adds the picture `file` to the panel at `position`; answers it.
    engine::Sprite* addPanelPicture(const char* file, engine::Point position);
    /// Adds the panel's button bar at `zOrder`.
    KoMenu* addPanelMenu(int zOrder);
    /// Adds a button of `menu` whose touch closes the dialog with `tag`.
    void addPanelButton(KoMenu* menu, const char* file, engine::Point position, int tag);
    /// The opening: the panel grows from nothing to its shown scale at the frame's centre.
    void showPanel();
    /// A panel button was touched: the result is its tag; the panel shrinks, then closes.
    void panelButtonTouched(engine::MenuItem* item);
    /// The panel's content size (twice its shown size).
    engine::Size panelSize() const;

private:
    /// The removal on the frame after the callback.
    void removeDialog(float dt);

    engine::Sprite* panel_ = nullptr;
};
