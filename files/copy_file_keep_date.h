#pragma once

#include <string>

namespace files {

// Copies source to target, replacing a file of the target's name whole: the copy is written
// beside it and takes its place only when complete, so on any failure the old file stays as it
// was. The copy gets the source's last-write time (to the even local second, when a DOS
// date-time can hold it) and permission bits. A link at the target is replaced, and the file it
// points to is not touched. True only when the copy is in place. Refuses equal paths, a target
// that is the source itself under another name, an existing target without any write bit, and
// files other than regular files in either place. When the copy is not in place and error is
// given, it receives why, in an errno value: for the target, a directory gives EISDIR, another
// non-regular file or the source itself EEXIST, a file without write bits EACCES; a source that
// is no regular file gives EINVAL; the rest is what the system said.
bool CopyFileKeepDate(const std::string& source, const std::string& target, int* error = nullptr);

} // namespace files
