/*
 * Answers with stat whether a path names something other than a directory, following links, and
 * with lstat whether the path itself is a regular file.
 */
#include "base/file_status.h"

#include <sys/stat.h>

namespace base {

bool FileExists(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && !S_ISDIR(status.st_mode);
}

bool IsRegularFile(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

} // namespace base
