#include "update/curl_library.h"

#include <dlfcn.h>
#include <memory>
#include <type_traits>
#include <utility>

namespace update {

namespace {

constexpr char DefaultFileName[] = "libcurl.so.4";

std::string fileName = DefaultFileName;
CurlLibrary library;
const CurlLibrary* loaded = nullptr;

// Closes a library that was opened but lacks a function; once its functions are in use, it is
// never closed.
struct CloseLibrary {
    void operator()(void* handle) const { ::dlclose(handle); }
};
using LibraryHandle = std::unique_ptr<void, CloseLibrary>;

std::string LoaderError() {
    const char* text = ::dlerror();
    return text ? text : "libcurl could not be loaded";
}

} // namespace

const CurlLibrary* LoadCurlLibrary(std::string& error) {
    if (loaded)
        return loaded;
    // Local: libcurl's names stay out of the program's global scope.
    LibraryHandle handle(::dlopen(fileName.c_str(), RTLD_NOW | RTLD_LOCAL));
    if (!handle) {
        error = LoaderError();
        return nullptr;
    }
    auto bind = [&](const char* name, auto& function) {
        ::dlerror(); // forget an older error, so that the text is this lookup's
        void* const address = ::dlsym(handle.get(), name);
        if (!address) {
            error = LoaderError();
            return false;
        }
        function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(address);
        return true;
    };
    CurlLibrary found;
    const bool bound = bind("curl_global_init", found.globalInit) &&
                       bind("curl_easy_init", found.easyInit) &&
                       bind("curl_easy_setopt", found.easySetopt) &&
                       bind("curl_easy_perform", found.easyPerform) &&
                       bind("curl_easy_getinfo", found.easyGetinfo) &&
                       bind("curl_easy_cleanup", found.easyCleanup) &&
                       bind("curl_easy_strerror", found.easyStrerror) &&
                       bind("curl_slist_append", found.slistAppend) &&
                       bind("curl_slist_free_all", found.slistFreeAll);
    if (!bound)
        return nullptr;
    static_cast<void>(handle.release()); // kept for the rest of the process
    library = found;
    loaded = &library;
    return loaded;
}

const std::string& CurlLibraryName() {
    return fileName;
}

namespace testing {
void LoadCurlFrom(std::string name) {
    fileName = name.empty() ? DefaultFileName : std::move(name);
    loaded = nullptr;
}
} // namespace testing

} // namespace update
