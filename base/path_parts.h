#pragma once

#include <string>

namespace base {

// The directory part of a path: everything up to and including its last "/" (empty when it
// holds none). On this system "/" is the only separator: "\" and ":" are ordinary characters
// of a file name.
std::string ExtractFilePath(const std::string& path);

// The file-name part of a path: everything after its last "/" (the whole path when it holds none).
std::string ExtractFileName(const std::string& path);

} // namespace base
