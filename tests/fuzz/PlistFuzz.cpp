// Fuzz target: the property-list reader takes any bytes; every lookup on the result is safe.
#include "engine/core/Log.h"
#include "engine/files/Plist.h"
#include "support/FuzzTarget.h"

namespace {

// Touches every value so that a broken tree would show under the sanitizers.
size_t walk(const engine::PlistValue& value) {
    size_t n = value.asString().size() + value.asData().size() + value.keyAt(0).size();
    n += static_cast<size_t>(value.asInteger()) & 1;
    n += value.asBool() ? 1 : 0;
    n += value.asReal() > 0.0 ? 1 : 0;
    for (size_t i = 0; i < value.size(); ++i) n += walk(value.at(i));
    return n + (value["frames"].isNone() ? 0 : 1);
}

}  // namespace

LUMORA_FUZZ_TARGET(plist) {
    engine::setLogToStderr(false);
    engine::PlistValue root = engine::PlistValue::parse(data, size, "fuzz.plist");
    // The walk's result only has to be computed: a broken tree fails under the sanitizers.
    return walk(root) == static_cast<size_t>(-1) ? -1 : 0;
}
