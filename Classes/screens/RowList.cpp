/*
 * Wraps row pictures as menu items and sets up a filled list on its screen. The list must have its
 * rows before place is called, because stacking and settling work on them.
 */
#include "screens/RowList.h"

#include "engine/controls/MenuItemImage.h"
#include "engine/controls/ScrollList.h"
#include "engine/render/Sprite.h"

namespace {

constexpr int kListZOrder = 3;

}  // namespace

engine::MenuItem* RowList::row(engine::Sprite* row) {
    // The three nulls leave out the pressed picture, the disabled picture and the callback.
    return engine::MenuItemImage::createWithImages(row, nullptr, nullptr, nullptr);
}

void RowList::place(engine::ScrollList* list, engine::Node* screen, engine::Point position,
                    const engine::Rect& window) {
    list->alignItemsVertically(0.0f);
    list->setPosition(position);
    list->setScale(0.5f);
    list->setVisibleWindow(window);
    screen->addChild(list, kListZOrder);
    list->settle();
}
