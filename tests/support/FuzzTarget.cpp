/*
 * Keeps the list of fuzz targets that static initialisers fill and the corpus replay reads.
 */
#include "support/FuzzTarget.h"

namespace fuzz {
namespace {
// Built on first use, so registration works whatever order the source files initialise in.
std::vector<Target>& registry() {
    static std::vector<Target> list;
    return list;
}
}  // namespace

bool registerTarget(const char* name, Entry entry) {
    registry().push_back({name, entry});
    return true;
}

const std::vector<Target>& targets() {
    return registry();
}

}  // namespace fuzz
