#include "files/copy_bytes.h"

#include "base/retry_on_interrupt.h"
#include "files/whole_file.h"

#include <cerrno>
#include <cstddef>
#include <memory>
#include <string_view>
#include <unistd.h>

namespace files {

namespace {

// Large enough that the system calls cost nothing beside the bytes; small enough to be no
// burden on the memory of a desktop program.
constexpr std::size_t kBufferSize = std::size_t(1) << 20;

// Whether copy_file_range refused these two files as such, so that a copy through a buffer can
// still do the job: another file system, or one that does not take part, or an old kernel.
bool KernelCannotCopy(int error) {
    return error == EXDEV || error == EINVAL || error == ENOSYS || error == EOPNOTSUPP;
}

bool CopyThroughBuffer(int sourceFd, int targetFd, off_t remaining) {
    const std::unique_ptr<char[]> buffer(new char[kBufferSize]);
    while (remaining > 0) {
        const std::size_t wanted =
            remaining < off_t(kBufferSize) ? std::size_t(remaining) : kBufferSize;
        const ssize_t got =
            base::RetryOnInterrupt([&] { return ::read(sourceFd, buffer.get(), wanted); });
        if (got < 0)
            return false;
        // No bytes while some remain means the source shrank under us: the copy is incomplete.
        if (got == 0) {
            errno = EIO;
            return false;
        }
        if (!WriteAll(targetFd, std::string_view(buffer.get(), std::size_t(got))))
            return false;
        remaining -= got;
    }
    return true;
}

} // namespace

bool CopyBytes(int sourceFd, int targetFd, off_t size) {
    off_t remaining = size;
    while (remaining > 0) {
        const ssize_t copied = base::RetryOnInterrupt([&] {
            return ::copy_file_range(sourceFd, nullptr, targetFd, nullptr, std::size_t(remaining),
                                     0);
        });
        if (copied > 0) {
            remaining -= copied;
            continue;
        }
        // No bytes: the source ended early, or a file system (procfs, sysfs) that gives no
        // bytes this way. A refusal: the files are not for the kernel to copy. Either way the
        // buffer goes on from where the kernel stopped, and tells the two short ends apart.
        if (copied == 0 || KernelCannotCopy(errno))
            return CopyThroughBuffer(sourceFd, targetFd, remaining);
        return false;
    }
    return true;
}

} // namespace files
