#include "files/copy_file_keep_date.h"

#include "app/unique_fd.h"

#include <cerrno>
#include <cstddef>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

// Sizes and positions are 64-bit so that outputs of 2 GiB and more are copied like any other.
static_assert(sizeof(off_t) >= 8, "build with 64-bit file offsets (_FILE_OFFSET_BITS=64)");

namespace files {

namespace {

constexpr std::size_t kBlockSize = 2048;

// Last-write times are carried the way a DOS date-time holds them, in local time: whole even
// seconds from 1980-01-01 00:00:00 to 2107-12-31 23:59:58. These are those bounds counted in
// seconds of the local clock since 1970-01-01 00:00:00.
constexpr time_t kFirstDosLocalSecond = 315532800; // 1980-01-01 00:00:00
constexpr time_t kLastDosLocalSecond = 4354819199; // 2107-12-31 23:59:59

template <typename Call> auto RetryOnInterrupt(Call call) {
    for (;;) {
        const auto result = call();
        if (result >= 0 || errno != EINTR)
            return result;
    }
}

int OpenFile(const std::string& path, int flags, mode_t mode = 0) {
    // Non-blocking so that a FIFO in either place cannot stall the GUI thread; anything but a
    // regular file is refused after the open. For regular files the flag changes nothing.
    return RetryOnInterrupt(
        [&] { return ::open(path.c_str(), flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, mode); });
}

// Opens the target for writing without truncating it, creating it when there is none.
// `created` tells whether this call made the file.
int OpenTarget(const std::string& path, bool& created) {
    created = false;
    int fd = OpenFile(path, O_WRONLY | O_CREAT | O_EXCL, 0666);
    if (fd >= 0) {
        created = true;
        return fd;
    }
    if (errno != EEXIST)
        return -1;
    return OpenFile(path, O_WRONLY);
}

// Writes all of a block; false when the system accepts no more.
bool WriteBlock(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = RetryOnInterrupt([&] { return ::write(fd, data, size); });
        if (written <= 0)
            return false;
        data += written;
        size -= std::size_t(written);
    }
    return true;
}

// Copies exactly `size` bytes from the source's current position into the target.
bool CopyBlocks(int sourceFd, int targetFd, off_t size) {
    char block[kBlockSize];
    off_t remaining = size;
    while (remaining > 0) {
        const std::size_t wanted =
            remaining < off_t(kBlockSize) ? std::size_t(remaining) : kBlockSize;
        const ssize_t got = RetryOnInterrupt([&] { return ::read(sourceFd, block, wanted); });
        // No bytes while some remain means the source shrank under us: the copy is incomplete.
        if (got <= 0)
            return false;
        if (!WriteBlock(targetFd, block, std::size_t(got)))
            return false;
        remaining -= got;
    }
    return true;
}

// The last-write time that a DOS date-time keeps of `time`: both ways through local time with
// the UTC offset in force now, so the instant stays put but for the fraction of a second and an
// odd local second, which fall away. False when the local year lies outside 1980..2107.
bool ToDosPrecision(const timespec& time, timespec& kept) {
    ::tzset();
    const time_t now = ::time(nullptr);
    struct tm nowLocal {};
    if (::localtime_r(&now, &nowLocal) == nullptr)
        return false;
    const long offset = nowLocal.tm_gmtoff;
    if (time.tv_sec < kFirstDosLocalSecond - offset || time.tv_sec > kLastDosLocalSecond - offset)
        return false;
    time_t local = time.tv_sec + offset;
    local -= local % 2;
    kept.tv_sec = local - offset;
    kept.tv_nsec = 0;
    return true;
}

} // namespace

bool CopyFileKeepDate(const std::string& source, const std::string& target) {
    if (source == target)
        return false;

    // Declared first so that it is closed last, after everything done to the target.
    app::UniqueFd sourceFile(OpenFile(source, O_RDONLY));
    if (!sourceFile.IsOpen())
        return false;
    struct stat sourceStat {};
    if (::fstat(sourceFile.Get(), &sourceStat) != 0 || !S_ISREG(sourceStat.st_mode))
        return false;

    bool created = false;
    app::UniqueFd targetFile(OpenTarget(target, created));
    if (!targetFile.IsOpen())
        return false;
    struct stat targetStat {};
    if (::fstat(targetFile.Get(), &targetStat) != 0)
        return false;
    // The target may be the source under another name (a link, "..", letter case on a
    // case-insensitive file system): it is refused here, before anything of it is cut away.
    if (targetStat.st_dev == sourceStat.st_dev && targetStat.st_ino == sourceStat.st_ino)
        return false;
    if (!S_ISREG(targetStat.st_mode))
        return false;
    // A file that nobody may write is read-only and is not replaced; checked explicitly, since
    // the permission bits do not stop a privileged user.
    if (!created && (targetStat.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return false;
    if (RetryOnInterrupt([&] { return ::ftruncate(targetFile.Get(), 0); }) != 0)
        return false;

    // What has been written stays in place on failure, without the source's time and mode.
    if (!CopyBlocks(sourceFile.Get(), targetFile.Get(), sourceStat.st_size))
        return false;

    timespec kept{};
    if (ToDosPrecision(sourceStat.st_mtim, kept)) {
        const timespec times[2] = {{0, UTIME_OMIT}, kept};
        ::futimens(targetFile.Get(), times); // a time that cannot be set is no failure
    }
    if (!targetFile.Close())
        return false;

    // Permission bits stand in for the attributes; a source without write bits gives a target
    // without them. A failure here is no failure of the copy.
    ::chmod(target.c_str(), sourceStat.st_mode & 0777);
    return true;
}

} // namespace files
