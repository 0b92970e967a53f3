// TouchDispatcher: hands touches to targeted handlers, lower priority first; at equal priority
// the handler registered last goes first. A handler that claims a touch in touchBegan gets its
// moves, end or cancel; a claiming handler that swallows hides the touch from the handlers after
// it. Handlers added or removed during a dispatch take effect once the dispatch is over, and a
// handler that is a Ref is retained for the length of each call.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Touch.h"

namespace engine {

class Ref;

class TouchDispatcher {
public:
    static constexpr std::size_t kMaxTouches = 10;

    /// Registers `delegate` (again: updates its priority and swallowing).
    void addTargetedDelegate(TouchDelegate* delegate, int priority, bool swallowsTouches);
    /// Unregisters `delegate`; it hears nothing more, even within the running dispatch.
    void removeDelegate(TouchDelegate* delegate);
    void removeAllDelegates();
    bool hasDelegate(const TouchDelegate* delegate) const;

    /// A finger went down at `location` (design units).
    void touchBegan(int id, Point location);
    void touchMoved(int id, Point location);
    void touchEnded(int id, Point location);
    void touchCancelled(int id, Point location);
    /// Cancels every active touch (focus lost): each claimer gets touchCancelled.
    void cancelAllTouches();

    /// Makes `delegate` the only claimer of `touch`; the other claimers get touchCancelled.
    void takeOverTouch(TouchDelegate* delegate, Touch* touch);
    /// Number of touches currently down.
    std::size_t activeTouchCount() const;
    /// Calls `visit` with every registered delegate in the order a touch reaches them, until it
    /// answers false.
    template <class Visit>
    void visitInOrder(Visit visit) const {
        for (const Handler& handler : handlers_) {
            if (!handler.removed && !visit(handler.delegate)) return;
        }
    }

private:
    enum class Phase : int32_t { Moved, Ended, Cancelled };

    struct Handler {
        TouchDelegate* delegate;
        Ref* owner;  // the delegate as a Ref, retained around calls (may be null)
        int priority;
        bool swallows;
        bool removed;
        uint64_t order;   // registration order, the later first among equal priorities
        uint32_t claims;  // bit i: claims the touch in slot i
    };

    struct Slot {
        Touch touch;
        bool active = false;
    };

    int findSlot(int id) const;
    /// Moves the touch `id` to `location` and hands it to its claimers.
    void route(int id, Point location, Phase phase);
    void dispatch(int slot, Phase phase);
    bool callBegan(Handler& handler, Touch* touch);
    void call(std::size_t handlerIndex, Touch* touch, Phase phase);
    void insertHandler(const Handler& handler);
    void finishDispatch();

    std::vector<Handler> handlers_;  // in dispatch order
    std::vector<Handler> pending_;   // registered during a dispatch
    std::array<Slot, kMaxTouches> slots_;
    uint64_t nextOrder_ = 0;
    int dispatching_ = 0;  // nesting depth (a handler may cancel touches)
};

/// Hands the back key to every registered delegate, in registration order, and a navigation key
/// to the latest registered delegate that takes them.
class KeypadDispatcher {
public:
    void addDelegate(KeypadDelegate* delegate);
    void removeDelegate(KeypadDelegate* delegate);
    void removeAllDelegates();
    bool hasDelegate(const KeypadDelegate* delegate) const;
    /// The back key was pressed.
    void dispatchBackClicked();
    /// The delegate that takes the navigation keys now (the latest registered), or null.
    KeypadDelegate* navigationTaker() const;
    /// A navigation key was pressed; true when a delegate took it.
    bool dispatchNavigation(NavigationKey key);

private:
    struct Entry {
        KeypadDelegate* delegate;
        Ref* owner;
        bool removed;
    };
    std::vector<Entry> delegates_;
    int dispatching_ = 0;
};

}  // namespace engine
