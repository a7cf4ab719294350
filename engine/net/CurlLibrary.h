#pragma once
// Engine-internal: libcurl, loaded the first time a transfer starts rather than at start-up,
// so a run that never goes online does not map the HTTP library and the TLS, Kerberos and
// LDAP libraries it brings. Only the calls WebRequest makes are looked up.

#define CURL_DISABLE_TYPECHECK  // the type-checking macros would hide the functions looked up
#include <curl/curl.h>

namespace engine {

struct CurlLibrary {
    decltype(&curl_global_init) global_init = nullptr;
    decltype(&curl_multi_init) multi_init = nullptr;
    decltype(&curl_multi_perform) multi_perform = nullptr;
    decltype(&curl_multi_info_read) multi_info_read = nullptr;
    decltype(&curl_multi_add_handle) multi_add_handle = nullptr;
    decltype(&curl_multi_remove_handle) multi_remove_handle = nullptr;
    decltype(&curl_easy_init) easy_init = nullptr;
    decltype(&curl_easy_setopt) easy_setopt = nullptr;
    decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&curl_easy_strerror) easy_strerror = nullptr;
    decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&curl_slist_append) slist_append = nullptr;
    decltype(&curl_slist_free_all) slist_free_all = nullptr;

    /// The library, loaded on the first call; null (with one logged error) when it cannot be
    /// loaded or lacks a call.
    [[nodiscard]] static const CurlLibrary* Get();
};

}  // namespace engine
