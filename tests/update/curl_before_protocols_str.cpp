// A libcurl as one before 7.85 answers: it refuses CURLOPT_PROTOCOLS_STR as an unknown option
// and does everything else through the real libcurl. It records the protocols that it was given
// through CURLOPT_PROTOCOLS, for the test to read.

// The functions are defined here under their own names, which libcurl's type-checking macros
// would take for calls.
#define CURL_DISABLE_TYPECHECK

#include <cstdarg>
#include <cstdlib>
#include <curl/curl.h>
#include <dlfcn.h>

namespace {

long protocolsGiven = 0;

void* RealLibrary() {
    static void* const library = ::dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    return library;
}

// A function of the real libcurl; the process ends when it can't be had, as a test can't go on.
template <typename Function> Function Real(const char* name) {
    void* const address = RealLibrary() ? ::dlsym(RealLibrary(), name) : nullptr;
    if (!address)
        std::abort();
    return reinterpret_cast<Function>(address);
}

#define REAL(name) Real<decltype(&::name)>(#name)

} // namespace

extern "C" {

// What CURLOPT_PROTOCOLS was set to last; 0 when it never was.
long ProtocolsGiven() {
    return protocolsGiven;
}

CURLcode curl_global_init(long flags) {
    return REAL(curl_global_init)(flags);
}

CURL* curl_easy_init() {
    return REAL(curl_easy_init)();
}

// Each value goes on as the type that its option's number range stands for.
CURLcode curl_easy_setopt(CURL* handle, CURLoption option, ...) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    constexpr CURLoption protocols = CURLOPT_PROTOCOLS;
#pragma GCC diagnostic pop
    if (option == CURLOPT_PROTOCOLS_STR)
        return CURLE_UNKNOWN_OPTION;
    static const auto setopt = REAL(curl_easy_setopt);
    va_list values;
    va_start(values, option);
    CURLcode code;
    if (option < CURLOPTTYPE_OBJECTPOINT) {
        const long value = va_arg(values, long);
        if (option == protocols)
            protocolsGiven = value;
        code = setopt(handle, option, value);
    } else if (option >= CURLOPTTYPE_OFF_T && option < CURLOPTTYPE_BLOB) {
        code = setopt(handle, option, va_arg(values, curl_off_t));
    } else {
        code = setopt(handle, option, va_arg(values, void*));
    }
    va_end(values);
    return code;
}

CURLcode curl_easy_perform(CURL* handle) {
    return REAL(curl_easy_perform)(handle);
}

// Every piece of information is asked for through a pointer.
CURLcode curl_easy_getinfo(CURL* handle, CURLINFO info, ...) {
    va_list values;
    va_start(values, info);
    void* const where = va_arg(values, void*);
    va_end(values);
    return REAL(curl_easy_getinfo)(handle, info, where);
}

void curl_easy_cleanup(CURL* handle) {
    REAL(curl_easy_cleanup)(handle);
}

const char* curl_easy_strerror(CURLcode code) {
    return REAL(curl_easy_strerror)(code);
}

curl_slist* curl_slist_append(curl_slist* list, const char* text) {
    return REAL(curl_slist_append)(list, text);
}

void curl_slist_free_all(curl_slist* list) {
    REAL(curl_slist_free_all)(list);
}

} // extern "C"
