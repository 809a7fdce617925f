#include "files/file_replacement.h"

#include "base/path_parts.h"
#include "base/retry_on_interrupt.h"
#include "base/utf8_prefix.h"

#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <random>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace files {

namespace {

constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr std::size_t kSuffixLength = 8;
// The mark of this program's temporary files, around the random letters. A user's own copies
// beside the file (".book.djvu.original", ".book.djvu.20240101") never carry it, so the sweep
// of leftovers cannot take them for one of ours.
constexpr std::string_view kMark = "quillmere-";
constexpr std::string_view kEnding = ".tmp";
// A file name holds at most 255 bytes; a long name is cut in the temporary file's name, which
// adds two dots, the mark, the letters and the ending.
constexpr std::size_t kMaxNameInTemporary = 255 - 2 - kMark.size() - kSuffixLength - kEnding.size();

// What the names of the temporary files of replacements of `name` begin with; a long name is
// cut on a character's boundary, so that it reads no worse than the file's own.
std::string TemporaryPrefix(const std::string& name) {
    return "." +
           std::string(
               base::WithoutCutCharacter(std::string_view(name).substr(0, kMaxNameInTemporary))) +
           "." + std::string(kMark);
}

std::string RandomSuffix() {
    std::random_device device; // the system's randomness: no state that a fork would copy
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
    std::string suffix(kSuffixLength, ' ');
    for (char& c : suffix)
        c = kLetters[pick(device)];
    return suffix;
}

// Whether a directory entry is the temporary file of a replacement, given their names' prefix:
// the prefix, exactly eight letters or digits, and the ending.
bool IsTemporary(std::string_view entry, std::string_view prefix) {
    if (entry.size() != prefix.size() + kSuffixLength + kEnding.size() ||
        entry.substr(0, prefix.size()) != prefix ||
        entry.substr(entry.size() - kEnding.size()) != kEnding)
        return false;
    return entry.substr(prefix.size(), kSuffixLength).find_first_not_of(kLetters) ==
           std::string_view::npos;
}

// Removes the temporary files of earlier replacements in `directory` (of the form above, after
// `prefix`) that no live replacement holds locked. Whatever cannot be looked at is left alone.
void RemoveLeftovers(const std::string& directory, const std::string& prefix) {
    const std::unique_ptr<DIR, int (*)(DIR*)> listing(
        ::opendir(directory.empty() ? "." : directory.c_str()), &::closedir);
    if (!listing)
        return;
    while (const dirent* entry = ::readdir(listing.get())) {
        if (!IsTemporary(entry->d_name, prefix))
            continue;
        const std::string path = directory + entry->d_name;
        const base::UniqueFd fd(base::RetryOnInterrupt([&] {
            return ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
        }));
        struct stat status {};
        if (fd.IsOpen() && ::fstat(fd.Get(), &status) == 0 && S_ISREG(status.st_mode) &&
            ::flock(fd.Get(), LOCK_EX | LOCK_NB) == 0)
            ::unlink(path.c_str());
    }
}

} // namespace

FileReplacement::FileReplacement(std::string path) : path_(std::move(path)) {}

FileReplacement::~FileReplacement() {
    if (temporary_.IsOpen())
        ::unlink(temporaryPath_.c_str());
}

bool FileReplacement::Begin() {
    const std::string directory = base::ExtractFilePath(path_);
    const std::string prefix = TemporaryPrefix(base::ExtractFileName(path_));
    RemoveLeftovers(directory, prefix);
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporaryPath_ = directory + prefix + RandomSuffix() + std::string(kEnding);
        base::UniqueFd fd(base::RetryOnInterrupt([&] {
            return ::open(temporaryPath_.c_str(),
                          O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
        }));
        if (!fd.IsOpen()) {
            if (errno == EEXIST)
                continue;
            return false;
        }
        // The lock tells a later replacement that this file is being written. Another one may
        // have taken the file for a leftover just before it was locked: then it is gone, and a
        // new name is tried.
        struct stat status {};
        if (base::RetryOnInterrupt([&] { return ::flock(fd.Get(), LOCK_EX); }) != 0 ||
            ::fstat(fd.Get(), &status) != 0)
            return false;
        if (status.st_nlink == 0)
            continue;
        temporary_ = std::move(fd);
        return true;
    }
    errno = EEXIST;
    return false;
}

bool FileReplacement::Commit() {
    if (!temporary_.IsOpen()) {
        errno = EBADF;
        return false;
    }
    if (::fsync(temporary_.Get()) != 0 ||
        base::RetryOnInterrupt([&] { return ::rename(temporaryPath_.c_str(), path_.c_str()); }) !=
            0)
        return false;
    // In place: closing it now must not remove it, and the lock goes with the descriptor.
    temporary_.Close();
    return true;
}

} // namespace files
