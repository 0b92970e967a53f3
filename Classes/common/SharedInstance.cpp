#include "common/SharedInstance.h"

#include <algorithm>
#include <vector>

namespace {

std::vector<void (*)()>& made() {
    static std::vector<void (*)()> purges;
    return purges;
}

}  // namespace

void rememberSharedInstance(void (*purge)()) {
    std::vector<void (*)()>& purges = made();
    if (std::find(purges.begin(), purges.end(), purge) == purges.end()) purges.push_back(purge);
}

void purgeSharedInstances() {
    // A destructor may use another singleton, which may then be made again: loop until none is
    // left.
    std::vector<void (*)()>& purges = made();
    while (!purges.empty()) {
        void (*purge)() = purges.back();
        purges.pop_back();
        purge();
    }
}
