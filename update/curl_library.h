#pragma once

#include <curl/curl.h>
#include <string>

namespace update {

// The libcurl functions that the HTTP client calls, taken from the library at the first version
// check, so that starting the program never pays for libcurl and the many libraries it pulls in.
// <curl/curl.h> still gives the types and the constants; nothing links libcurl.
struct CurlLibrary {
    decltype(&::curl_global_init) globalInit = nullptr;
    decltype(&::curl_easy_init) easyInit = nullptr;
    decltype(&::curl_easy_setopt) easySetopt = nullptr; // variadic: pass each value as its type
    decltype(&::curl_easy_perform) easyPerform = nullptr;
    decltype(&::curl_easy_getinfo) easyGetinfo = nullptr; // variadic as well
    decltype(&::curl_easy_cleanup) easyCleanup = nullptr;
    decltype(&::curl_easy_strerror) easyStrerror = nullptr;
    decltype(&::curl_slist_append) slistAppend = nullptr;
    decltype(&::curl_slist_free_all) slistFreeAll = nullptr;
};

// libcurl, loaded at the first call and kept for the rest of the process: a fetch that timed
// out while resolving leaves libcurl's resolver thread to end by itself, and that thread runs
// the library's code. When the library can't be loaded, returns nullptr and sets error to the
// dynamic loader's text; a later call tries again.
const CurlLibrary* LoadCurlLibrary(std::string& error);

// The file that LoadCurlLibrary opens, as the user would look for it: "libcurl.so.4".
const std::string& CurlLibraryName();

namespace testing {
// The next load opens this file instead, as if nothing had been loaded yet (what was loaded
// stays mapped); the empty name goes back to libcurl.so.4.
void LoadCurlFrom(std::string fileName);
} // namespace testing

} // namespace update
