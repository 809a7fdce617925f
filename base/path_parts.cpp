/*
 * Splits a path at its last slash: "/a/b.pdf" gives "/a/" and "b.pdf", while a path with no slash
 * gives "" and the whole path.
 */
#include "base/path_parts.h"

namespace base {

std::string ExtractFilePath(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string ExtractFileName(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace base
