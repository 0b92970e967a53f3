// SharedInstance: the game's lazily made singletons (the profile, the achievement tracker, the
// table loader, the board states). The first get() creates a T and runs its init(); purge()
// drops it, so the next get() makes it afresh (the profile reloads from the store).
#pragma once

#include <memory>

template <class T>
class SharedInstance {
public:
    /// The instance, created and initialised on the first call.
    static T* get() {
        std::unique_ptr<T>& instance = slot();
        if (!instance) {
            instance = std::make_unique<T>();
            instance->init();
        }
        return instance.get();
    }
    /// Drops the instance; the next get() makes a new one.
    static void purge() { slot().reset(); }

private:
    static std::unique_ptr<T>& slot() {
        static std::unique_ptr<T> instance;
        return instance;
    }
};
