// Instant actions: show, hide, place, call a function (plain, with the node, with the node and
// a data pointer) and remove the node from its parent. Each create() returns an autoreleased
// action; the member-function forms keep the receiver alive until the action is gone.
#pragma once

#include <functional>

#include "engine/actions/Action.h"
#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

namespace engine {

class Show : public ActionInstant {
public:
    static Show* create();
    void update(float t) override;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    void update(float t) override;
};

/// Sets the node's position.
class Place : public ActionInstant {
public:
    static Place* create(Point position);
    void update(float t) override;

private:
    Point position_;
};

/// Calls a function.
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> function);
    /// Calls object->method(); the object is retained by the action.
    template <class T>
    static CallFunc* create(T* object, void (T::*method)()) {
        RefPtr<T> keep(object);
        return create([keep, method] { (keep.get()->*method)(); });
    }
    void update(float t) override;

private:
    std::function<void()> function_;
};

/// Calls a function with the node the action runs on.
class CallFuncN : public ActionInstant {
public:
    static CallFuncN* create(std::function<void(Node*)> function);
    template <class T>
    static CallFuncN* create(T* object, void (T::*method)(Node*)) {
        RefPtr<T> keep(object);
        return create([keep, method](Node* node) { (keep.get()->*method)(node); });
    }
    void update(float t) override;

private:
    std::function<void(Node*)> function_;
};

/// Calls a function with the node the action runs on and a data pointer.
class CallFuncND : public ActionInstant {
public:
    static CallFuncND* create(std::function<void(Node*, void*)> function, void* data);
    template <class T>
    static CallFuncND* create(T* object, void (T::*method)(Node*, void*), void* data) {
        RefPtr<T> keep(object);
        return create([keep, method](Node* node, void* d) { (keep.get()->*method)(node, d); },
                      data);
    }
    void update(float t) override;

private:
    std::function<void(Node*, void*)> function_;
    void* data_ = nullptr;
};

/// Removes the node from its parent, with cleanup.
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create();
    void update(float t) override;
};

}  // namespace engine
