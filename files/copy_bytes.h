#pragma once

#include <sys/types.h>

namespace files {

// Copies exactly `size` bytes from the source's current position to the target's, moving both
// positions on. The kernel copies them between the files where it can (copy_file_range: no
// pass through this process, and a file system may share the blocks); elsewhere, across file
// systems for one, they go through a buffer of 1 MiB. False, with errno set, when a read or a
// write fails or the source ends early (EIO then): the target then holds a part of the bytes.
bool CopyBytes(int sourceFd, int targetFd, off_t size);

} // namespace files
