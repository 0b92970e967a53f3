/*
 * Everything on screen follows from thumbX_: placeThumb clamps it, then lays out the thumb, both
 * clipped pictures and the labels from it. on_ is the state and thumbX_ only where the thumb is
 * now, so the two disagree during a drag or a slide. Touches move the thumb through placeThumb and
 * settle the state through setOn, after which update closes the gap to the end that on_ asks for.
 * placeThumb reads the content size and the children, so initWithSprites sets these before its
 * first call.
 */
#include "engine/controls/Switch.h"

#include <algorithm>
#include <cmath>

#include "engine/controls/ClipsTouches.h"
#include "engine/controls/ContentClipNode.h"
#include "engine/render/Sprite.h"

namespace engine {

namespace {

constexpr float kDragStart = 4.0f;  // design units a finger moves before a tap becomes a drag

}  // namespace

Switch* Switch::create(const std::string& maskFile, const std::string& onFile,
                       const std::string& offFile, const std::string& thumbFile, Node* onLabel,
                       Node* offLabel) {
    return createWithSprites(Sprite::create(maskFile), Sprite::create(onFile),
                             Sprite::create(offFile), Sprite::create(thumbFile), onLabel, offLabel);
}

Switch* Switch::createWithSprites(Sprite* mask, Sprite* on, Sprite* off, Sprite* thumb,
                                  Node* onLabel, Node* offLabel) {
    auto* control = new Switch();
    control->initWithSprites(mask, on, off, thumb, onLabel, offLabel);
    return autoreleased(control);
}

bool Switch::initWithSprites(Sprite* mask, Sprite* on, Sprite* off, Sprite* thumb, Node* onLabel,
                             Node* offLabel) {
    Layer::init();
    ignoreAnchorPointForPosition(false);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(mask->contentSize());
    onSide_ = ContentClipNode::create(Size());
    offSide_ = ContentClipNode::create(Size());
    addChild(onSide_, 0);
    addChild(offSide_, 0);
    onPart_ = on;
    offPart_ = off;
    onLabel_ = onLabel;
    offLabel_ = offLabel;
    thumb_ = thumb;
    // With the anchor at the left middle, placeThumb can give the position of a picture's left
    // edge directly.
    for (Node* part : {onPart_, offPart_}) part->setAnchorPoint({0.0f, 0.5f});
    onSide_->addChild(onPart_, 0);
    offSide_->addChild(offPart_, 0);
    if (onLabel_) onSide_->addChild(onLabel_, 1);
    if (offLabel_) offSide_->addChild(offLabel_, 1);
    thumb_->setAnchorPoint({0.5f, 0.5f});
    addChild(thumb_, 1);
    // Comes after all the parts are assigned, as placeThumb dereferences both clips, both pictures
    // and the thumb; it also gives the clips their first real sizes.
    placeThumb(thumbEnd(false));
    setTouchEnabled(true);
    scheduleUpdateWhileRunning();
    return true;
}

void Switch::registerWithTouchDispatcher() {
    registerTouches(kTouchPriority, true);
}

// Drops a touch in progress and finishes a slide at once, so the switch comes back with its thumb
// at the end matching on_.
void Switch::onExit() {
    touchDown_ = false;
    placeThumb(thumbEnd(on_));
    Layer::onExit();
}

float Switch::thumbEnd(bool on) const {
    const float half = thumb_->contentSize().width * 0.5f;
    return on ? contentSize().width - half : half;
}

void Switch::placeThumb(float x) {
    // std::clamp needs its low bound no greater than its high one. With a thumb wider than the
    // switch the off end lies right of the on end, and the min then pins the thumb to the on end.
    thumbX_ = std::clamp(x, std::min(thumbEnd(false), thumbEnd(true)), thumbEnd(true));
    const Size size = contentSize();
    const float middle = size.height * 0.5f;
    // The seam between the pictures runs under the thumb, from the switch's left edge at the
    // off end of the travel to its right edge at the on end: each picture is whole at its own
    // end, and in between each shows on its side of the thumb only.
    const float travel = thumbEnd(true) - thumbEnd(false);
    // For a switch 100 wide with a thumb 40 wide, the ends are 20 and 80. At thumbX_ 35 the seam
    // is 15 / 60 * 100 = 25, inside the thumb's 15 to 55.
    const float seam = travel > 0.0f ? (thumbX_ - thumbEnd(false)) / travel * size.width : 0.0f;
    onSide_->setContentSize({seam, size.height});
    offSide_->setPosition(seam, 0);
    offSide_->setContentSize({size.width - seam, size.height});
    const float onLeft = thumbX_ - thumbEnd(true);  // in the switch's space
    const float offLeft = thumbX_ - thumbEnd(false);
    const float free = size.width - thumb_->contentSize().width;  // not under the thumb
    onPart_->setPosition(onLeft, middle);
    offPart_->setPosition(offLeft - seam, middle);  // offSide_ starts at the seam
    if (onLabel_) onLabel_->setPosition(onLeft + free * 0.5f, middle);
    // The label is centred in the strip right of the thumb when off: with width 100 and free 60,
    // at the off end, 0 - 0 + 100 - 30 = 70, the middle of 40 to 100.
    if (offLabel_) offLabel_->setPosition(offLeft - seam + size.width - free * 0.5f, middle);
    thumb_->setPosition(thumbX_, middle);
}

void Switch::setOn(bool on, bool animated) {
    on_ = on;
    if (!animated) placeThumb(thumbEnd(on));
    if (callback_) {
        RefPtr<Switch> keep(this);  // the callback may remove the switch
        // A copy is called, so a callback that sets another callback doesn't destroy the function
        // that is running.
        Callback callback = callback_;
        callback(this);
    }
}

void Switch::update(float dt) {
    if (touchDown_ && dragged_) return;
    const float target = thumbEnd(on_);
    // Exact comparison works because the last step places the thumb at target itself rather than
    // adding up to it.
    if (thumbX_ == target) return;
    const float travel = std::max(1.0f, thumbEnd(true) - thumbEnd(false));
    const float step = travel / kSlideSeconds * dt;
    placeThumb(std::fabs(target - thumbX_) <= step
                   ? target
                   : thumbX_ + std::copysign(step, target - thumbX_));
}

bool Switch::touchBegan(Touch* touch) {
    if (touchDown_ || !enabled_ || !isTouchable(this, touch->location())) return false;
    if (!Rect(Point(), contentSize()).contains(convertToNodeSpace(touch->location()))) return false;
    touchDown_ = true;
    dragged_ = false;
    return true;
}

void Switch::touchMoved(Touch* touch) {
    if (!touchDown_) return;
    const Point local = convertToNodeSpace(touch->location());
    const Point start = convertToNodeSpace(touch->startLocation());
    if (!dragged_ && std::fabs(local.x - start.x) > kDragStart) dragged_ = true;
    // Moves by this event's delta only, so the distance covered before the drag began is not made
    // up: from start 50, previous 53 and now 55, the thumb moves 2.
    if (dragged_) placeThumb(thumbX_ + local.x - convertToNodeSpace(touch->previousLocation()).x);
}

void Switch::touchEnded(Touch* touch) {
    (void)touch;
    if (!touchDown_) return;
    touchDown_ = false;
    if (dragged_) {
        // The thumb's centre decides, not the finger; exactly in the middle counts as off. The
        // callback runs even if the drag ends in the state it began in.
        setOn(thumbX_ > contentSize().width * 0.5f, true);
    } else {
        setOn(!on_, true);
    }
}

void Switch::touchCancelled(Touch* touch) {
    (void)touch;
    touchDown_ = false;  // the thumb slides back to the current state
}

}  // namespace engine
