// MenuItemImage: a menu item shown by up to three images: normal, selected (while a finger is
// on it) and disabled. A missing selected or disabled image is stood in for by the normal one.
// The item is as large as its normal image; images can be swapped at any time.
#pragma once

#include <string>

#include "engine/controls/MenuItem.h"

namespace engine {

class MenuItemImage : public MenuItem {
public:
    /// An item of the pictures `normalFile`, `selectedFile` and `disabledFile` (empty names:
    /// no such image). Autoreleased.
    static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile,
                                 const std::string& disabledFile, MenuCallback callback);
    /// An item of the normal and selected pictures. Autoreleased.
    static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile,
                                 MenuCallback callback);
    /// An item of image nodes; any but `normal` may be null. Autoreleased.
    static MenuItemImage* createWithImages(Node* normal, Node* selected, Node* disabled,
                                           MenuCallback callback);

    /// Replace an image (the old one leaves the item); the size follows the normal image. An
    /// image that already has a parent is refused with a log line.
    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);
    Node* normalImage() const { return normal_; }
    Node* selectedImage() const { return selectedImage_; }
    Node* disabledImage() const { return disabled_; }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

private:
    explicit MenuItemImage(MenuCallback callback) : MenuItem(std::move(callback)) {}
    void replace(Node*& slot, Node* image);
    /// Shows the one image that fits the state.
    void showImage();

    Node* normal_ = nullptr;  // the images are children of the item, retained as such
    Node* selectedImage_ = nullptr;
    Node* disabled_ = nullptr;
};

}  // namespace engine
