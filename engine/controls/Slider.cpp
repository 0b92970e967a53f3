/*
 * Maps a horizontal touch position to a value from 0 to 1 and shows it with a clipped fill and a
 * thumb over a track. touchBegan and touchMoved turn the finger's place into a value through
 * valueAt, and setValue stores it, calls layout to move the pictures, then runs the callback. The
 * slider's size is that of its track.
 */
#include "engine/controls/Slider.h"

#include <algorithm>

#include "engine/controls/ClipsTouches.h"
#include "engine/controls/ContentClipNode.h"
#include "engine/render/Sprite.h"

namespace engine {

Slider* Slider::create(const std::string& trackFile, const std::string& fillFile,
                       const std::string& thumbFile) {
    return createWithSprites(Sprite::create(trackFile), Sprite::create(fillFile),
                             Sprite::create(thumbFile));
}

Slider* Slider::createWithSprites(Sprite* track, Sprite* fill, Sprite* thumb) {
    auto* slider = new Slider();
    slider->initWithSprites(track, fill, thumb);
    return autoreleased(slider);
}

bool Slider::initWithSprites(Sprite* track, Sprite* fill, Sprite* thumb) {
    Layer::init();
    ignoreAnchorPointForPosition(false);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(track->contentSize());
    track->setAnchorPoint({0, 0});
    addChild(track, 0);
    // The fill picture keeps its full size inside a clip that layout widens, so it is uncovered
    // rather than stretched.
    fillClip_ = ContentClipNode::create(Size());
    fill->setAnchorPoint({0, 0});
    fillClip_->addChild(fill);
    addChild(fillClip_, 1);
    thumb_ = thumb;
    thumb_->setAnchorPoint({0.5f, 0.5f});
    addChild(thumb_, 2);
    // layout uses the content size, the clip and the thumb, so all three must be in place by now.
    layout();
    setTouchEnabled(true);
    return true;
}

void Slider::registerWithTouchDispatcher() {
    registerTouches(kTouchPriority, true);
}

void Slider::layout() {
    const Size size = contentSize();
    // On a track 200 wide a value of 0.25 gives a clip 50 wide and a thumb centred at 50.
    fillClip_->setContentSize({size.width * value_, size.height});
    thumb_->setPosition(size.width * value_, size.height * 0.5f);
}

void Slider::setValue(float value) {
    value_ = std::clamp(value, 0.0f, 1.0f);
    layout();
    // The callback runs even when the value is unchanged; the touch methods compare first to avoid
    // repeats.
    if (callback_) {
        RefPtr<Slider> keep(this);  // the callback may remove the slider
        Callback callback = callback_;
        callback(this);
    }
}

float Slider::valueAt(Point location) const {
    const float width = contentSize().width;
    return width > 0.0f ? std::clamp(convertToNodeSpace(location).x / width, 0.0f, 1.0f) : 0.0f;
}

bool Slider::touchBegan(Touch* touch) {
    if (!enabled_ || !isTouchable(this, touch->location())) return false;
    // The track, widened and heightened by the thumb so its edges are easy to take.
    const Size thumb = thumb_->contentSize();
    // A 200 by 10 track with a 30 by 40 thumb takes touches from -15 to 215 across and -15 to 25
    // up; valueAt clamps those beyond the ends to 0 or 1.
    const Rect area(
        -thumb.width * 0.5f, std::min(0.0f, (contentSize().height - thumb.height) * 0.5f),
        contentSize().width + thumb.width, std::max(contentSize().height, thumb.height));
    if (!area.contains(convertToNodeSpace(touch->location()))) return false;
    float value = valueAt(touch->location());
    if (value != value_) setValue(value);
    return true;
}

void Slider::touchMoved(Touch* touch) {
    float value = valueAt(touch->location());
    if (value != value_) setValue(value);
}

}  // namespace engine
