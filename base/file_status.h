#pragma once

#include <string>

namespace base {

// Whether a file stands at path: anything but a directory, a link counting as what it names.
// A directory of that name is no file.
bool FileExists(const std::string& path);

// Whether a regular file stands at path itself: a link, even to a regular file, is none.
bool IsRegularFile(const std::string& path);

} // namespace base
