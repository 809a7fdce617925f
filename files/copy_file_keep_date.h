#pragma once

#include <string>

namespace files {

// Copies source to target, replacing a file of the target's name, and gives the copy the
// source's last-write time (to the even local second, when a DOS date-time can hold it) and
// permission bits. True only when every byte was written. Refuses, before any content is lost,
// equal paths, a target that is the source itself under another name, and an existing target
// without any write bit. Files other than regular files are refused in either place.
bool CopyFileKeepDate(const std::string& source, const std::string& target);

} // namespace files
