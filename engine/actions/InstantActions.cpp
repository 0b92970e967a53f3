/*
 * Actions whose whole effect happens in update(), which ignores the progress it is given. Each
 * update() acts only while target_ is set, and create() just stores the arguments for that moment.
 */
#include "engine/actions/InstantActions.h"

#include "engine/core/Node.h"

namespace engine {

Show* Show::create() {
    return autoreleased(new Show);
}

void Show::update(float) {
    if (target_) target_->setVisible(true);
}

Hide* Hide::create() {
    return autoreleased(new Hide);
}

void Hide::update(float) {
    if (target_) target_->setVisible(false);
}

Place* Place::create(Point position) {
    auto* action = new Place;
    action->position_ = position;
    return autoreleased(action);
}

void Place::update(float) {
    if (target_) target_->setPosition(position_);
}

CallFunc* CallFunc::create(std::function<void()> function) {
    auto* action = new CallFunc;
    action->function_ = std::move(function);
    return autoreleased(action);
}

void CallFunc::update(float) {
    // An empty std::function is skipped, since calling one throws.
    if (target_ && function_) function_();
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> function) {
    auto* action = new CallFuncN;
    action->function_ = std::move(function);
    return autoreleased(action);
}

void CallFuncN::update(float) {
    if (target_ && function_) function_(target_);
}

CallFuncND* CallFuncND::create(std::function<void(Node*, void*)> function, void* data) {
    auto* action = new CallFuncND;
    action->function_ = std::move(function);
    // Stored as a plain pointer and never freed here; the caller keeps the data valid until the
    // action has run.
    action->data_ = data;
    return autoreleased(action);
}

void CallFuncND::update(float) {
    if (target_ && function_) function_(target_, data_);
}

RemoveSelf* RemoveSelf::create() {
    return autoreleased(new RemoveSelf);
}

void RemoveSelf::update(float) {
    // Removal with cleanup can stop this very action, so nothing here touches the node or the
    // action afterwards.
    if (target_) target_->removeFromParent(true);
}

}  // namespace engine
