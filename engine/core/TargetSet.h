// TargetSet: the paused targets of a scheduler or an action manager, a sorted list of
// addresses. Its storage only grows, so pausing and resuming the same nodes again and again
// (a sign shown and taken away each round) allocates nothing once the list has room.
#pragma once

#include <algorithm>
#include <functional>
#include <vector>

namespace engine {

class TargetSet {
public:
    /// Adds `target`; false when it was there already.
    bool insert(const void* target) {
        auto at = lowerBound(target);
        if (at != sorted_.end() && *at == target) return false;
        sorted_.insert(at, target);
        return true;
    }
    /// Removes `target`; false when it was not there.
    bool erase(const void* target) {
        auto at = lowerBound(target);
        if (at == sorted_.end() || *at != target) return false;
        sorted_.erase(at);
        return true;
    }
    bool contains(const void* target) const {
        return std::binary_search(sorted_.begin(), sorted_.end(), target, std::less<>());
    }
    void clear() { sorted_.clear(); }

private:
    std::vector<const void*>::iterator lowerBound(const void* target) {
        return std::lower_bound(sorted_.begin(), sorted_.end(), target, std::less<>());
    }

    std::vector<const void*> sorted_;
};

}  // namespace engine
