/*
 * Runs a dialog from construction to removal: initDialog stores the callback and lets the subclass
 * build its content, showPanel opens it, and a button touch records its tag, shrinks the panel and
 * ends in closeDialog. Subclasses must call addPanel before the other panel helpers, which use
 * panel_ unchecked.
 */
#include "game/KoDialog.h"

#include "engine/actions/Actions.h"
#include "engine/controls/MenuItem.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "presentation/KoMenu.h"

namespace {
// The panel rests at half scale, so content placed at 320 in it appears 160 units from its edge.
constexpr float kPanelScale = 0.5f;
constexpr float kPanelSeconds = 0.3f;
constexpr float kCloseDelay = 0.2f;
const engine::Point kFrameCentre{160.0f, 240.0f};
}  // namespace

bool KoDialog::initDialog(engine::Ref* owner, Selector callback) {
    if (!engine::Layer::init()) return false;
    // Stored before setupDialog, so an override can already rely on the target, the selector and a
    // result of -1.
    target = owner;
    selector = callback;
    result = -1;
    setupDialog();
    setTouchEnabled(true);
    return true;
}

bool KoDialog::isTouchForMe(engine::Point) {
    return true;
}

void KoDialog::closeDialog() {
    engine::RefPtr<KoDialog> keep(this);  // the owner may take the dialog away
    if (target && selector) (target->*selector)(this);
    scheduleOnce(&KoDialog::removeDialog, 0.0f);
}

void KoDialog::removeDialog(float) {
    removeFromParent(true);
}

void KoDialog::removeChildNodeAndCleanUp(engine::Node* node) {
    removeChild(node, true);
}

bool KoDialog::touchBegan(engine::Touch*) {
    return true;
}

void KoDialog::registerWithTouchDispatcher() {
    registerTouches(kTouchPriority, true);
}

// The back key is only logged: it neither closes the dialog nor sets a result.
void KoDialog::keyBackClicked() {
    engine::log("KoDialog::keyBackClicked");
}

engine::Sprite* KoDialog::addPanel() {
    panel_ = engine::Sprite::create("gp_dialog.png");
    addChild(panel_, 100, kPanelTag);
    return panel_;
}

engine::Size KoDialog::panelSize() const {
    return panel_->contentSize();
}

engine::Sprite* KoDialog::addPanelPicture(const char* file, engine::Point position) {
    engine::Sprite* picture = engine::Sprite::create(file);
    picture->setPosition(position);
    panel_->addChild(picture);
    return picture;
}

KoMenu* KoDialog::addPanelMenu(int zOrder) {
    KoMenu* menu = KoMenu::node();
    panel_->addChild(menu, zOrder);
    return menu;
}

void KoDialog::addPanelButton(KoMenu* menu, const char* file, engine::Point position, int tag) {
    menu->addMenuItemSpriteWithFile(file, position, this, &KoDialog::panelButtonTouched)
        ->setTag(tag);
    menu->scaleAllItems(1.0f);
}

void KoDialog::showPanel() {
    panel_->setScale(0.0f);
    panel_->setPosition(kFrameCentre);
    panel_->runAction(
        engine::EaseBackOut::create(engine::ScaleTo::create(kPanelSeconds, kPanelScale)));
}

void KoDialog::panelButtonTouched(engine::MenuItem* item) {
    // Recorded before the animation because the owner reads it in the callback, about 0.5 s later:
    // 0.3 s of shrinking plus the 0.2 s delay.
    result = item->tag();
    panel_->runAction(engine::Sequence::create(
        engine::EaseBackIn::create(engine::ScaleTo::create(kPanelSeconds, 0.0f)),
        engine::DelayTime::create(kCloseDelay),
        engine::CallFunc::create(this, &KoDialog::closeDialog)));
}
