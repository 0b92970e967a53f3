#include "engine/core/Ref.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

void Ref::release() {
    if (referenceCount_ <= 0) {
        log("Ref: release of an object without references");
        return;
    }
    if (--referenceCount_ == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::shared().add(this);
    return this;
}

AutoreleasePool& AutoreleasePool::shared() {
    static AutoreleasePool* pool = new AutoreleasePool;  // outlives every static destructor
    return *pool;
}

void AutoreleasePool::drain() {
    // Objects freed here may autorelease others; those wait for the next drain.
    draining_.swap(objects_);
    for (Ref* object : draining_) object->release();
    draining_.clear();
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(objects_.begin(), objects_.end(), object) != objects_.end();
}

}  // namespace engine
