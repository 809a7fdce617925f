#include "files/scratch_directory.h"

#include "base/retry_on_interrupt.h"
#include "base/unique_fd.h"
#include "base/utf8_prefix.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace files {

namespace {

// The system's temporary directory as a whole path, with its trailing "/": a relative $TMPDIR
// is taken from the current directory, as the system would take it.
std::string TemporaryDirectory() {
    std::error_code error;
    std::filesystem::path found = std::filesystem::temp_directory_path(error);
    if (!error && found.is_relative())
        found = std::filesystem::canonical(found, error);
    std::string directory = found.string();
    if (error || directory.empty())
        directory = "/tmp";
    if (directory.back() != '/')
        directory += '/';
    return directory;
}

constexpr char kPrefix[] = "quillmere-";
constexpr std::size_t kUniqueLength = 6; // mkdtemp's "XXXXXX"
// Made in a scratch directory once its owner holds the lock, so that a directory that bears it
// and whose lock is free has no owner left. A lock alone would not tell a dead owner from one
// that has just made its directory and not yet locked it.
constexpr char kOwnedMark[] = ".owned";

base::UniqueFd OpenDirectory(const std::string& path) {
    return base::UniqueFd(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

bool Lock(const base::UniqueFd& directory) {
    return base::RetryOnInterrupt([&] { return ::flock(directory.Get(), LOCK_EX | LOCK_NB); }) == 0;
}

void RemoveAll(const std::string& path) {
    std::error_code ignored; // nothing is left to do about a directory that won't go
    std::filesystem::remove_all(path, ignored);
}

// Removes the scratch directories in temporary that a killed program of ours left: ours by
// their name, their owner (this user) and their mark, and with their lock free. Kernel locks go
// with the process that holds them, so a reused process id cannot pass for a live owner.
void RemoveAbandoned(const std::string& temporary) {
    std::error_code error;
    for (std::filesystem::directory_iterator it(temporary, error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.size() != sizeof kPrefix - 1 + kUniqueLength || name.rfind(kPrefix, 0) != 0)
            continue;
        const std::string path = temporary + name;
        const base::UniqueFd directory = OpenDirectory(path);
        struct stat status {};
        if (!directory.IsOpen() || ::fstat(directory.Get(), &status) != 0 ||
            status.st_uid != ::geteuid() || !Lock(directory) ||
            ::faccessat(directory.Get(), kOwnedMark, F_OK, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        RemoveAll(path); // still locked, so that no other program of ours sweeps it meanwhile
    }
}

} // namespace

ScratchDirectory::ScratchDirectory() {
    const std::string temporary = TemporaryDirectory();
    RemoveAbandoned(temporary);
    std::string made = temporary + kPrefix + std::string(kUniqueLength, 'X');
    if (!::mkdtemp(made.data())) {
        error_ = errno;
        return;
    }
    lock_ = OpenDirectory(made);
    const bool owned = lock_.IsOpen() && Lock(lock_) &&
                       base::UniqueFd(::openat(lock_.Get(), kOwnedMark,
                                               O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600))
                           .IsOpen();
    if (!owned) {
        error_ = errno;
        lock_.Reset();
        RemoveAll(made);
        return;
    }
    path_ = made + "/";
    removeOnAbruptEnd_.emplace([this] { Remove(); });
}

ScratchDirectory::~ScratchDirectory() {
    removeOnAbruptEnd_.reset();
    Remove();
}

void ScratchDirectory::Remove() {
    if (path_.empty())
        return;
    RemoveAll(path_);
    path_.clear();
    lock_.Reset(); // only once it is gone: no sweep of another program meets it half removed
}

std::string KeepInTemporaryDirectory(const std::string& path, const std::string& name, int* error) {
    const auto fail = [error](int why) {
        if (error)
            *error = why;
        return std::string();
    };
    // A file name holds at most 255 bytes: a long stem is cut to leave room for the unique part,
    // on a character's boundary, so that the name stays valid UTF-8 where it was.
    constexpr std::size_t kMaxName = 255;
    const std::size_t dot = name.rfind('.');
    const std::string extension = dot == std::string::npos || dot == 0 ? "" : name.substr(dot);
    std::string stem = name.substr(0, name.size() - extension.size());
    const std::string unique = "-XXXXXX";
    if (extension.size() + unique.size() >= kMaxName)
        return fail(ENAMETOOLONG);
    if (const std::size_t room = kMaxName - extension.size() - unique.size(); stem.size() > room)
        stem = std::string(base::WithoutCutCharacter(std::string_view(stem).substr(0, room)));

    std::string kept = TemporaryDirectory() + stem + unique + extension;
    const base::UniqueFd placeholder(::mkstemps(kept.data(), int(extension.size())));
    if (!placeholder.IsOpen())
        return fail(errno);
    // Private before it leaves the private directory: what it holds comes from the user's PDF.
    if (::chmod(path.c_str(), 0600) != 0 ||
        base::RetryOnInterrupt([&] { return ::rename(path.c_str(), kept.c_str()); }) != 0) {
        const int why = errno;
        ::unlink(kept.c_str());
        return fail(why);
    }
    return kept;
}

} // namespace files
