/*
 * Builds image buttons and delays their handlers until a short touch effect has played.
 * addMenuItemSpriteWithFile() records each button, target and handler at the same index of three
 * parallel arrays. A touch goes to menuBtnTouched(), which disables the buttons and schedules
 * fireRegisteredSelector(); that enables them again, finds the button's index and calls its
 * handler.
 */
#include "presentation/KoMenu.h"

#include "engine/actions/Actions.h"
#include "engine/controls/MenuItemImage.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "presentation/KoMusicBox.h"
#include "presentation/RemoveFromParentAndCleanUp.h"

namespace {

constexpr engine::Color3B kGreyedOut{166, 166, 166};
constexpr float kSweepSeconds = 0.3f;

// A star that crosses the button from `start` by `travel`, turning by `turn` degrees.
void sweepStar(engine::Node* item, float scale, engine::Point start, engine::Point travel,
               float turn) {
    engine::Sprite* star = engine::Sprite::create("mm_whiteStar.png");
    // The star starts invisible because FadeIn raises its opacity during the sweep; the sequence
    // then removes it from the button.
    star->setOpacity(0);
    star->setScale(scale);
    star->setPosition(start);
    item->addChild(star);
    star->runAction(engine::Sequence::create(
        engine::Spawn::create(
            engine::RotateBy::create(kSweepSeconds, turn),
            engine::EaseSineOut::create(engine::MoveBy::create(kSweepSeconds, travel)),
            engine::FadeIn::create(kSweepSeconds)),
        RemoveFromParentAndCleanUp::action()));
}

}  // namespace

KoMenu* KoMenu::node() {
    return engine::create<KoMenu>();
}

bool KoMenu::init() {
    menu = engine::Menu::create();
    menu->setAnchorPoint({0.0f, 0.0f});
    menu->setPosition(0.0f, 0.0f);
    addChild(menu);
    return true;
}

engine::MenuItem* KoMenu::addMenuItemSpriteWithFile(const char* file, engine::Point position,
                                                    engine::Ref* target, Handler selector) {
    engine::Sprite* normal = engine::Sprite::create(file);
    engine::Sprite* selected = engine::Sprite::create(file);
    engine::Sprite* disabled = engine::Sprite::create(file);
    selected->setColor(kGreyedOut);
    disabled->setColor(kGreyedOut);
    engine::MenuItem* item = engine::MenuItemImage::createWithImages(
        normal, selected, disabled, [this](engine::MenuItem* touched) { menuBtnTouched(touched); });
    item->setAnchorPoint({0.5f, 0.5f});
    item->setScale(0.5f);
    item->setPosition(position);

    // Past the limit the item is returned without being added to the menu or the arrays, so the
    // bulk calls and the handler lookup do not reach it.
    if (itemCount >= kMaxItems) {
        engine::log("KoMenu: no room for the button %s (at most %d)", file, kMaxItems);
        return item;
    }
    const int n = itemCount++;
    items[n] = item;
    targets[n] = target;
    selectors[n] = selector;
    menu->addChild(item, 0);
    return item;
}

void KoMenu::scaleAllItems(float scale) {
    for (int i = 0; i < itemCount; ++i) items[i]->setScale(scale);
}

void KoMenu::disableAllItems() {
    for (int i = 0; i < itemCount; ++i) items[i]->setEnabled(false);
}

void KoMenu::enableAllItems() {
    for (int i = 0; i < itemCount; ++i) items[i]->setEnabled(true);
}

void KoMenu::menuBtnTouched(engine::MenuItem* item) {
    KoMusicBox::sharedEngine()->playEffect("Select.mp3");
    // Disabling the whole menu keeps a second touch from scheduling another handler during the
    // delay.
    disableAllItems();

    const float w = item->contentSize().width;
    const float h = item->contentSize().height;
    // Positions are fractions of the button's size. At a width of 200 this star moves from x 20 to
    // 180 while the next one moves from 180 to 20, turning the other way.
    sweepStar(item, 0.7f, {0.1f * w, 0.9f * h}, {0.8f * w, 0.0f}, 720.0f);
    sweepStar(item, 0.5f, {0.9f * w, 0.1f * h}, {-0.8f * w, 0.0f}, -480.0f);

    item->runAction(
        engine::Sequence::create(engine::DelayTime::create(kHandlerDelay),
                                 engine::CallFuncN::create(this, &KoMenu::fireRegisteredSelector)));
}

void KoMenu::fireRegisteredSelector(engine::Node* item) {
    // Enabling comes before the handler, so a handler that disables buttons has the last word, and
    // a button without a handler does not leave the menu locked. Buttons disabled before the touch
    // are enabled too.
    enableAllItems();
    for (int i = 0; i < itemCount; ++i) {
        if (items[i] != item) continue;
        engine::Ref* const target = targets[i];
        const Handler selector = selectors[i];
        // The function returns straight after this call and reads no member once the handler has
        // run.
        if (target && selector) (target->*selector)(items[i]);
        return;
    }
}
