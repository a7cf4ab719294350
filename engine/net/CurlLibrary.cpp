/*
 * Opens the system's libcurl at run time and fills a table of typed function pointers from it. Get
 * runs Load once, while its static is initialised, so later callers share the first result, a null
 * one included: a failed load is not tried again. Load opens the library and lets Find resolve one
 * name after another.
 */
#include "engine/net/CurlLibrary.h"

#include <dlfcn.h>

#include <string>

#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr const char* kLibraryName = "libcurl.so.4";

template <typename F>
bool Find(void* library, const char* name, F& function) {
    // F is deduced from the field passed in, so the raw symbol gets the signature that curl's own
    // header declares.
    function = reinterpret_cast<F>(dlsym(library, name));
    if (function != nullptr) return true;
    Log::Error(std::string("[WebRequest] ") + kLibraryName + " has no " + name);
    return false;
}

const CurlLibrary* Load() {
    // Kept for the rest of the run: curl's global state lives inside it.
    void* library = dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        // dlerror may return null, which must not reach std::string.
        const char* why = dlerror();
        Log::Error(std::string("[WebRequest] Could not load ") + kLibraryName + ": " + (why != nullptr ? why : "unknown"));
        return nullptr;
    }
    static CurlLibrary curl;
    // The && chain stops at the first missing name, so one error is logged; the partly filled
    // table is not handed out, because Load then returns null.
    const bool found = Find(library, "curl_global_init", curl.global_init) &&
                       Find(library, "curl_multi_init", curl.multi_init) &&
                       Find(library, "curl_multi_perform", curl.multi_perform) &&
                       Find(library, "curl_multi_info_read", curl.multi_info_read) &&
                       Find(library, "curl_multi_add_handle", curl.multi_add_handle) &&
                       Find(library, "curl_multi_remove_handle", curl.multi_remove_handle) &&
                       Find(library, "curl_easy_init", curl.easy_init) &&
                       Find(library, "curl_easy_setopt", curl.easy_setopt) &&
                       Find(library, "curl_easy_getinfo", curl.easy_getinfo) &&
                       Find(library, "curl_easy_strerror", curl.easy_strerror) &&
                       Find(library, "curl_easy_cleanup", curl.easy_cleanup) &&
                       Find(library, "curl_slist_append", curl.slist_append) &&
                       Find(library, "curl_slist_free_all", curl.slist_free_all);
    return found ? &curl : nullptr;
}

}  // namespace

const CurlLibrary* CurlLibrary::Get() {
    static const CurlLibrary* const library = Load();
    return library;
}

}  // namespace engine
