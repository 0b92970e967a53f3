/*
 * Routes finger events to the handlers that claimed the touch, and the back and navigation keys to
 * keypad delegates. A touch occupies a slot from touchBegan until it ends or is cancelled, and a
 * handler records its claims as one bit per slot. Handlers are asked in priority order, and a
 * swallowing one that claims a touch hides it from those behind. dispatching_ counts nested
 * deliveries: while it is above 0, touch handlers are only marked removed and new ones wait in
 * pending_, so indexes hold during callbacks. The outermost delivery then applies the changes.
 */
#include "engine/core/TouchDispatcher.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Ref.h"

namespace engine {

namespace {
// The mask of one slot within a handler's claims: slot 3 gives 8.
uint32_t bit(int slot) {
    return 1u << slot;
}
}  // namespace

// --- Registration -----------------------------------------------------------------------------

void TouchDispatcher::addTargetedDelegate(TouchDelegate* delegate, int priority,
                                          bool swallowsTouches) {
    if (!delegate) return;
    // The cast gives null for a delegate that is not a Ref; such a delegate is not kept alive
    // during its calls and must outlive them by other means.
    Handler handler{
        delegate, dynamic_cast<Ref*>(delegate), priority, swallowsTouches, false, nextOrder_++, 0};
    if (dispatching_ > 0) {
        // Of several registrations made for one delegate during a dispatch, the latest replaces
        // the one still waiting.
        std::erase_if(pending_, [delegate](const Handler& h) { return h.delegate == delegate; });
        pending_.push_back(handler);
        return;
    }
    insertHandler(handler);
}

void TouchDispatcher::insertHandler(const Handler& handler) {
    for (Handler& h : handlers_) {
        if (h.delegate == handler.delegate && !h.removed) {
            h.priority = handler.priority;
            h.swallows = handler.swallows;
            // The handler keeps its original order number and its claims, so among equals it
            // stands where its first registration puts it, not in front.
            std::stable_sort(handlers_.begin(), handlers_.end(), [](auto& x, auto& y) {
                return x.priority != y.priority ? x.priority < y.priority : x.order > y.order;
            });
            return;
        }
    }
    // With priorities -1, 0, 0, a new 0 goes in at index 1.
    auto at = std::find_if(handlers_.begin(), handlers_.end(), [&](const Handler& h) {
        return h.priority >= handler.priority;  // ahead of its equals: registered last, first
    });
    handlers_.insert(at, handler);
}

// A dispatch in progress skips marked handlers, so a removed delegate gets no further touch calls,
// not even a cancel for touches it had claimed.
void TouchDispatcher::removeDelegate(TouchDelegate* delegate) {
    std::erase_if(pending_, [delegate](const Handler& h) { return h.delegate == delegate; });
    for (Handler& h : handlers_) {
        if (h.delegate == delegate) h.removed = true;
    }
    if (dispatching_ == 0) finishDispatch();
}

void TouchDispatcher::removeAllDelegates() {
    pending_.clear();
    for (Handler& h : handlers_) h.removed = true;
    if (dispatching_ == 0) finishDispatch();
}

bool TouchDispatcher::hasDelegate(const TouchDelegate* delegate) const {
    auto same = [delegate](const Handler& h) { return h.delegate == delegate && !h.removed; };
    return std::any_of(handlers_.begin(), handlers_.end(), same) ||
           std::any_of(pending_.begin(), pending_.end(), same);
}

// Must run only when no dispatch is in progress, since it shifts the handlers. Waiting ones go in
// by arrival, each ahead of its equals, so the result matches registering them directly.
void TouchDispatcher::finishDispatch() {
    std::erase_if(handlers_, [](const Handler& h) { return h.removed; });
    for (const Handler& h : pending_) insertHandler(h);
    pending_.clear();
}

// --- Dispatch ---------------------------------------------------------------------------------

int TouchDispatcher::findSlot(int id) const {
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        if (slots_[i].active && slots_[i].touch.id() == id) return static_cast<int>(i);
    }
    return -1;
}

std::size_t TouchDispatcher::activeTouchCount() const {
    return std::count_if(slots_.begin(), slots_.end(), [](const Slot& s) { return s.active; });
}

void TouchDispatcher::touchBegan(int id, Point location) {
    if (findSlot(id) >= 0) touchCancelled(id, location);  // a lost end: the old touch is over
    auto free = std::find_if(slots_.begin(), slots_.end(), [](const Slot& s) { return !s.active; });
    if (free == slots_.end()) {
        log("TouchDispatcher: more than %zu touches at once; touch %d ignored", kMaxTouches, id);
        return;
    }
    const int slot = static_cast<int>(free - slots_.begin());
    free->active = true;
    free->touch.begin(id, location);
    // Slots are reused, so a bit left over from the slot's previous touch must go before anyone
    // claims the new one.
    for (Handler& h : handlers_) h.claims &= ~bit(slot);
    ++dispatching_;
    const std::size_t count = handlers_.size();
    // A handler may cancel the touch from inside its call; that frees the slot and ends the loop,
    // so nobody behind it is asked about a dead touch.
    for (std::size_t i = 0; i < count && free->active; ++i) {
        if (handlers_[i].removed) continue;
        bool claimed;
        {
            RefPtr<Ref> keep(handlers_[i].owner);  // alive for the call
            claimed = handlers_[i].delegate->touchBegan(&free->touch);
        }
        if (!claimed || handlers_[i].removed || !free->active) continue;
        // Recorded only after the checks, so a handler that removed itself or cancelled the touch
        // during its call gets no claim.
        handlers_[i].claims |= bit(slot);
        if (handlers_[i].swallows) break;
    }
    if (--dispatching_ == 0) finishDispatch();
}

void TouchDispatcher::touchMoved(int id, Point location) {
    route(id, location, Phase::Moved);
}

void TouchDispatcher::touchEnded(int id, Point location) {
    route(id, location, Phase::Ended);
}

void TouchDispatcher::touchCancelled(int id, Point location) {
    route(id, location, Phase::Cancelled);
}

void TouchDispatcher::route(int id, Point location, Phase phase) {
    const int slot = findSlot(id);
    // Moves and ends of touches that were ignored for lack of a slot, or already cancelled, stop
    // here.
    if (slot < 0) return;
    slots_[slot].touch.moveTo(location);
    dispatch(slot, phase);
    // Freed only after the dispatch, so a touch that begins inside a handler cannot take this slot
    // while its Touch is still in use.
    if (phase != Phase::Moved) slots_[slot].active = false;  // the touch is over
}

// Handlers see each touch at its last known location, since no new one is given here.
void TouchDispatcher::cancelAllTouches() {
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        if (!slots_[i].active) continue;
        dispatch(static_cast<int>(i), Phase::Cancelled);
        slots_[i].active = false;
    }
}

void TouchDispatcher::dispatch(int slot, Phase phase) {
    ++dispatching_;
    Touch* touch = &slots_[slot].touch;
    const std::size_t count = handlers_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Handler& h = handlers_[i];
        if (h.removed || !(h.claims & bit(slot))) continue;
        // Cleared before the call, so a handler that cancels all touches from within its
        // touchEnded does not also get a cancel for this one.
        if (phase != Phase::Moved) h.claims &= ~bit(slot);
        const bool swallows = h.swallows;
        call(i, touch, phase);
        if (swallows) break;
    }
    if (--dispatching_ == 0) finishDispatch();
}

void TouchDispatcher::call(std::size_t handlerIndex, Touch* touch, Phase phase) {
    Handler& h = handlers_[handlerIndex];
    RefPtr<Ref> keep(h.owner);  // alive for the call
    switch (phase) {
        case Phase::Moved:
            h.delegate->touchMoved(touch);
            break;
        case Phase::Ended:
            h.delegate->touchEnded(touch);
            break;
        case Phase::Cancelled:
            h.delegate->touchCancelled(touch);
            break;
    }
}

// Gives an active touch to the delegate's handler, whether or not it had claimed it, and cancels
// it for the other claimants. Later events then reach the new holder alone. A touch that is
// already over is ignored.
void TouchDispatcher::takeOverTouch(TouchDelegate* delegate, Touch* touch) {
    int slot = -1;
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        if (&slots_[i].touch == touch && slots_[i].active) slot = static_cast<int>(i);
    }
    if (slot < 0) return;
    // Cancelled handlers may add or remove delegates; counting this as a dispatch keeps the list
    // steady under the loop.
    ++dispatching_;
    for (std::size_t i = 0; i < handlers_.size(); ++i) {
        Handler& h = handlers_[i];
        if (h.removed) continue;
        if (h.delegate == delegate) {
            h.claims |= bit(slot);
        } else if (h.claims & bit(slot)) {
            h.claims &= ~bit(slot);
            call(i, touch, Phase::Cancelled);
        }
    }
    if (--dispatching_ == 0) finishDispatch();
}

// --- Back key ---------------------------------------------------------------------------------

void KeypadDispatcher::addDelegate(KeypadDelegate* delegate) {
    if (!delegate || hasDelegate(delegate)) return;
    delegates_.push_back({delegate, dynamic_cast<Ref*>(delegate), false});
}

// During a dispatch the entry is only marked, because erasing it would shift the entries the
// running loop has yet to visit.
void KeypadDispatcher::removeDelegate(KeypadDelegate* delegate) {
    for (Entry& e : delegates_) {
        if (e.delegate == delegate) e.removed = true;
    }
    if (dispatching_ == 0) std::erase_if(delegates_, [](const Entry& e) { return e.removed; });
}

void KeypadDispatcher::removeAllDelegates() {
    for (Entry& e : delegates_) e.removed = true;
    if (dispatching_ == 0) delegates_.clear();
}

bool KeypadDispatcher::hasDelegate(const KeypadDelegate* delegate) const {
    return std::any_of(delegates_.begin(), delegates_.end(),
                       [delegate](const Entry& e) { return e.delegate == delegate && !e.removed; });
}

void KeypadDispatcher::dispatchBackClicked() {
    ++dispatching_;
    const std::size_t count = delegates_.size();  // delegates added meanwhile wait for the next
    for (std::size_t i = 0; i < count; ++i) {
        if (delegates_[i].removed) continue;
        // Copied out before the call: a delegate added during it goes straight into delegates_,
        // which may move the entries.
        KeypadDelegate* delegate = delegates_[i].delegate;
        RefPtr<Ref> keep(delegates_[i].owner);  // alive for the call
        delegate->keyBackClicked();
    }
    if (--dispatching_ == 0) std::erase_if(delegates_, [](const Entry& e) { return e.removed; });
}

// Searches from the newest entry back, so of several willing delegates the one added last gets the
// keys.
KeypadDelegate* KeypadDispatcher::navigationTaker() const {
    for (std::size_t i = delegates_.size(); i-- > 0;) {
        const Entry& e = delegates_[i];
        if (!e.removed && e.delegate->takesNavigationKeys()) return e.delegate;
    }
    return nullptr;
}

bool KeypadDispatcher::dispatchNavigation(NavigationKey key) {
    KeypadDelegate* taker = navigationTaker();
    // False tells the caller that no delegate took the key.
    if (!taker) return false;
    ++dispatching_;
    for (const Entry& e : delegates_) {
        if (e.delegate != taker) continue;
        RefPtr<Ref> keep(e.owner);  // alive for the call
        taker->navigationKeyPressed(key);
        // The loop must stop here: the call may have added a delegate, which can invalidate the
        // loop's iterators.
        break;
    }
    if (--dispatching_ == 0) std::erase_if(delegates_, [](const Entry& e) { return e.removed; });
    return true;
}

}  // namespace engine
