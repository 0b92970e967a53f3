#include "social/CurlCalls.h"

#include <dlfcn.h>

#include "engine/core/Log.h"

namespace {

// Every call, or none (false) when one is missing.
bool resolve(void* handle, CurlCalls& calls) {
    bool found = true;
    auto find = [&](auto& call, const char* name) {
        call = reinterpret_cast<std::remove_reference_t<decltype(call)>>(dlsym(handle, name));
        if (!call) engine::log("PictureLoader: %s has no %s", LUMORA_CURL_LIBRARY, name);
        found = found && call;
    };
    find(calls.globalInit, "curl_global_init");
    find(calls.globalCleanup, "curl_global_cleanup");
    find(calls.easyInit, "curl_easy_init");
    find(calls.easyCleanup, "curl_easy_cleanup");
    find(calls.easySetopt, "curl_easy_setopt");
    find(calls.easyPerform, "curl_easy_perform");
    find(calls.easyGetinfo, "curl_easy_getinfo");
    find(calls.easyStrerror, "curl_easy_strerror");
    return found;
}

const CurlCalls* load() {
    // By its name, through the system's own search, as the dynamic linker would; kept loaded.
    void* handle = dlopen(LUMORA_CURL_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        engine::log("PictureLoader: cannot load %s: %s", LUMORA_CURL_LIBRARY, dlerror());
        return nullptr;
    }
    static CurlCalls calls;
    return resolve(handle, calls) ? &calls : nullptr;
}

}  // namespace

const CurlCalls* CurlCalls::library() {
    static const CurlCalls* const loaded = load();  // once, whichever thread comes first
    return loaded;
}
