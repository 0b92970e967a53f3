/*
 * Keeps up to three image children and makes at most one visible. Each change of image or state
 * ends in showImage, which picks the child from the enabled and selected flags of the base class.
 * The slots are plain pointers kept valid by the parent-child link, so replace has to change slot
 * and child together.
 */
#include "engine/controls/MenuItemImage.h"

#include "engine/core/Log.h"
#include "engine/render/Sprite.h"

namespace engine {

namespace {

Node* imageOf(const std::string& file) {
    return file.empty() ? nullptr : Sprite::create(file);
}

}  // namespace

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                     const std::string& disabledFile, MenuCallback callback) {
    return createWithImages(imageOf(normalFile), imageOf(selectedFile), imageOf(disabledFile),
                            std::move(callback));
}

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                     MenuCallback callback) {
    return create(normalFile, selectedFile, std::string(), std::move(callback));
}

MenuItemImage* MenuItemImage::createWithImages(Node* normal, Node* selected, Node* disabled,
                                               MenuCallback callback) {
    auto* item = new MenuItemImage(std::move(callback));
    item->init();
    item->setNormalImage(normal);
    item->setSelectedImage(selected);
    item->setDisabledImage(disabled);
    return autoreleased(item);
}

void MenuItemImage::replace(Node*& slot, Node* image) {
    // Setting the same image again must stop here: it already has this item as parent, so the
    // check below would refuse it and empty the slot.
    if (slot == image) return;
    if (image && image->parent()) {
        // Shown elsewhere (or already in another slot): the slot would outlive the image.
        log("MenuItemImage: an image that already has a parent was refused");
        image = nullptr;
    }
    if (slot) removeChild(slot, true);
    slot = image;
    if (image) {
        image->setAnchorPoint({0, 0});
        image->setPosition(0, 0);
        addChild(image);
    }
    showImage();
}

void MenuItemImage::setNormalImage(Node* image) {
    replace(normal_, image);
    // Without a normal image the size becomes empty, and with it the touch area that rect()
    // reports.
    setContentSize(normal_ ? normal_->contentSize() : Size());
}

void MenuItemImage::setSelectedImage(Node* image) {
    replace(selectedImage_, image);
}
void MenuItemImage::setDisabledImage(Node* image) {
    replace(disabled_, image);
}

void MenuItemImage::selected() {
    // The base class records the flag first, because showImage reads it.
    MenuItem::selected();
    showImage();
}

void MenuItemImage::unselected() {
    MenuItem::unselected();
    showImage();
}

void MenuItemImage::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    showImage();
}

void MenuItemImage::showImage() {
    Node* shown = normal_;
    // Disabled wins over selected: an item disabled under the finger shows its disabled image, or
    // the normal one if it has none.
    if (!isEnabled() && disabled_) shown = disabled_;
    if (isEnabled() && isSelected() && selectedImage_) shown = selectedImage_;
    for (Node* image : {normal_, selectedImage_, disabled_}) {
        if (image) image->setVisible(image == shown);
    }
}

}  // namespace engine
