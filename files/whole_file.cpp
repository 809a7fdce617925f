/*
 * Reads a regular file whole into a string and writes a buffer whole to a descriptor, looping over
 * the system calls until done and retrying interrupted ones.
 */
#include "files/whole_file.h"

#include "base/retry_on_interrupt.h"
#include "base/unique_fd.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace files {

bool ReadWholeFile(const std::string& path, std::string& content) {
    const base::UniqueFd fd(base::RetryOnInterrupt(
        [&] { return ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK); }));
    struct stat status {};
    if (!fd.IsOpen() || ::fstat(fd.Get(), &status) != 0 || !S_ISREG(status.st_mode))
        return false;
    // The string is cleared only once the file is accepted, so a refused path leaves it as it was;
    // a failing read leaves what was read so far.
    content.clear();
    char buffer[16384];
    for (;;) {
        const ssize_t count =
            base::RetryOnInterrupt([&] { return ::read(fd.Get(), buffer, sizeof buffer); });
        if (count < 0)
            return false;
        if (count == 0)
            return true;
        content.append(buffer, std::size_t(count));
    }
}

bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t count =
            base::RetryOnInterrupt([&] { return ::write(fd, data.data(), data.size()); });
        // A count of zero also counts as failure, so the loop cannot spin on a write that makes no
        // progress.
        if (count <= 0)
            return false;
        data.remove_prefix(std::size_t(count));
    }
    return true;
}

} // namespace files
