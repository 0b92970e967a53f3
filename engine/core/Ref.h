// Ref: the engine's intrusive reference count. A new object starts at one reference; autorelease
// hands that reference to the pool, which gives it back after the frame, so an object nobody
// retained by then is freed.
#pragma once

#include <utility>
#include <vector>

namespace engine {

class Ref {
public:
    Ref() = default;
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref() = default;

    /// Adds one reference.
    void retain() { ++referenceCount_; }
    /// Drops one reference; the object is deleted when none is left.
    void release();
    /// Puts one reference into the current autorelease pool; returns this.
    Ref* autorelease();
    /// The number of references held.
    int referenceCount() const { return referenceCount_; }

private:
    int referenceCount_ = 1;
};

/// The objects handed over by autorelease; the director drains it after every frame.
class AutoreleasePool {
public:
    /// The pool the director drains.
    static AutoreleasePool& shared();

    /// Takes over one reference of `object` until the next drain.
    void add(Ref* object) { objects_.push_back(object); }
    /// Releases every object taken over, in arrival order (objects freed may add new ones).
    void drain();
    /// True when `object` is waiting for the drain.
    bool contains(const Ref* object) const;
    /// Number of references waiting for the drain.
    std::size_t size() const { return objects_.size(); }

private:
    std::vector<Ref*> objects_;
    std::vector<Ref*> draining_;  // reused between drains so a drain allocates nothing
};

/// Autoreleases `object` and returns it with its own type.
template <class T>
T* autoreleased(T* object) {
    object->autorelease();
    return object;
}

/// Constructs a T, runs its init(); returns it autoreleased, or nullptr when init() fails.
template <class T, class... Args>
T* create(Args&&... args) {
    T* object = new T(std::forward<Args>(args)...);
    if (!object->init()) {
        delete object;
        return nullptr;
    }
    return autoreleased(object);
}

/// Holds one reference for as long as it lives (a member that owns a Ref, a keep-alive guard).
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    /// Retains `object` (null is allowed).
    RefPtr(T* object) : object_(object) {  // NOLINT: implicit by design
        if (object_) object_->retain();
    }
    /// Takes over the reference a factory handed to its caller (alloc(), a board factory),
    /// without retaining again.
    static RefPtr adopt(T* object) {
        RefPtr held;
        held.object_ = object;
        return held;
    }
    RefPtr(const RefPtr& other) : RefPtr(other.object_) {}
    RefPtr(RefPtr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    RefPtr& operator=(RefPtr other) {
        std::swap(object_, other.object_);
        return *this;
    }
    ~RefPtr() {
        if (object_) object_->release();
    }

    T* get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }

private:
    T* object_ = nullptr;
};

}  // namespace engine
