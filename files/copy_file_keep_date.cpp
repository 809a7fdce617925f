#include "files/copy_file_keep_date.h"

#include "base/retry_on_interrupt.h"
#include "base/unique_fd.h"
#include "files/copy_bytes.h"
#include "files/file_replacement.h"

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

// Sizes and positions are 64-bit so that outputs of 2 GiB and more are copied like any other.
static_assert(sizeof(off_t) >= 8, "build with 64-bit file offsets (_FILE_OFFSET_BITS=64)");

namespace files {

namespace {

// Last-write times are carried the way a DOS date-time holds them, in local time: whole even
// seconds from 1980-01-01 00:00:00 to 2107-12-31 23:59:58. These are those bounds counted in
// seconds of the local clock since 1970-01-01 00:00:00.
constexpr time_t kFirstDosLocalSecond = 315532800; // 1980-01-01 00:00:00
constexpr time_t kLastDosLocalSecond = 4354819199; // 2107-12-31 23:59:59

// Why the file now at the target's path may not be replaced (an errno value), or 0 when it may:
// a missing file or a link may; the source itself under another name (a hard or symbolic link
// to it, "..", letter case on a case-insensitive file system) may not, nor anything but a
// regular file, nor a file without any write bit or one that this user may not write. The write
// bits are checked explicitly, since they do not stop a privileged user.
int WhyNotReplaceable(const std::string& target, const struct stat& source) {
    struct stat resolved {};
    if (::stat(target.c_str(), &resolved) == 0 && resolved.st_dev == source.st_dev &&
        resolved.st_ino == source.st_ino)
        return EEXIST;
    struct stat found {};
    if (::lstat(target.c_str(), &found) != 0)
        return errno == ENOENT ? 0 : errno;
    if (S_ISLNK(found.st_mode))
        return 0;
    if (S_ISDIR(found.st_mode))
        return EISDIR;
    if (!S_ISREG(found.st_mode))
        return EEXIST;
    if ((found.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return EACCES;
    return ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) == 0 ? 0 : errno;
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

bool CopyFileKeepDate(const std::string& source, const std::string& target, int* error) {
    const auto fail = [error](int why) {
        if (error)
            *error = why;
        return false;
    };
    if (source == target)
        return fail(EEXIST);

    // Non-blocking, so that a FIFO in the source's place cannot stall the GUI thread.
    const base::UniqueFd sourceFile(base::RetryOnInterrupt(
        [&] { return ::open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK); }));
    struct stat sourceStat {};
    if (!sourceFile.IsOpen() || ::fstat(sourceFile.Get(), &sourceStat) != 0)
        return fail(errno);
    if (!S_ISREG(sourceStat.st_mode))
        return fail(EINVAL);
    if (const int why = WhyNotReplaceable(target, sourceStat); why != 0)
        return fail(why);

    // The copy is made beside the target and takes its place only when it is complete, with
    // the source's time and permission bits; until then the old file stays as it was.
    FileReplacement copy(target);
    if (!copy.Begin())
        return fail(errno);
    if (!CopyBytes(sourceFile.Get(), copy.Fd(), sourceStat.st_size))
        return fail(errno);
    timespec kept{};
    if (ToDosPrecision(sourceStat.st_mtim, kept)) {
        const timespec times[2] = {{0, UTIME_OMIT}, kept};
        ::futimens(copy.Fd(), times); // a time that cannot be set is no failure
    }
    // Permission bits stand in for the attributes; a source without write bits gives a target
    // without them. A mode that cannot be set is no failure either.
    ::fchmod(copy.Fd(), sourceStat.st_mode & 0777);
    return copy.Commit() || fail(errno);
}

} // namespace files
