// SharedInstance: the game's lazily made singletons (the profile, the achievement tracker, the
// table loader, the music box, the board states). The first get() creates a T and runs its
// init(); purge() drops it, so the next get() makes it afresh (the profile reloads from the
// store). purgeSharedInstances() drops every one made so far, the last made first.
#pragma once

#include <memory>

/// Drops every shared instance made so far, the last made first.
void purgeSharedInstances();
/// Called by SharedInstance<T> when it makes its instance: remembers how to drop it.
void rememberSharedInstance(void (*purge)());

template <class T>
class SharedInstance {
public:
    /// The instance, created and initialised on the first call.
    static T* get() {
        std::unique_ptr<T>& instance = slot();
        if (!instance) {
            instance.reset(new T());  // new, not make_unique: T may befriend SharedInstance<T>
            rememberSharedInstance(&purge);
            instance->init();
        }
        return instance.get();
    }
    /// The instance when it has been made, else null (makes nothing).
    static T* existing() { return slot().get(); }
    /// Drops the instance; the next get() makes a new one.
    static void purge() { slot().reset(); }

private:
    static std::unique_ptr<T>& slot() {
        static std::unique_ptr<T> instance;
        return instance;
    }
};
