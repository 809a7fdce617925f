#include "files/scratch_directory.h"

#include "base/retry_on_interrupt.h"
#include "base/unique_fd.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace files {

namespace {

// The system's temporary directory with its trailing "/".
std::string TemporaryDirectory() {
    std::error_code error;
    std::string directory = std::filesystem::temp_directory_path(error).string();
    if (error || directory.empty())
        directory = "/tmp";
    if (directory.back() != '/')
        directory += '/';
    return directory;
}

} // namespace

ScratchDirectory::ScratchDirectory() {
    std::string pattern = TemporaryDirectory() + "quillmere-XXXXXX";
    if (::mkdtemp(pattern.data()))
        path_ = pattern + "/";
    else
        error_ = errno;
}

ScratchDirectory::~ScratchDirectory() {
    if (path_.empty())
        return;
    std::error_code ignored; // nothing is left to do about a directory that won't go
    std::filesystem::remove_all(path_, ignored);
}

std::string KeepInTemporaryDirectory(const std::string& path, const std::string& name) {
    // A file name holds at most 255 bytes: a long stem is cut to leave room for the unique part.
    constexpr std::size_t kMaxName = 255;
    const std::size_t dot = name.rfind('.');
    const std::string extension = dot == std::string::npos || dot == 0 ? "" : name.substr(dot);
    std::string stem = name.substr(0, name.size() - extension.size());
    const std::string unique = "-XXXXXX";
    if (extension.size() + unique.size() >= kMaxName)
        return {};
    stem.resize(std::min(stem.size(), kMaxName - extension.size() - unique.size()));

    std::string kept = TemporaryDirectory() + stem + unique + extension;
    const base::UniqueFd placeholder(::mkstemps(kept.data(), int(extension.size())));
    if (!placeholder.IsOpen())
        return {};
    // Private before it leaves the private directory: what it holds comes from the user's PDF.
    if (::chmod(path.c_str(), 0600) != 0 ||
        base::RetryOnInterrupt([&] { return ::rename(path.c_str(), kept.c_str()); }) != 0) {
        ::unlink(kept.c_str());
        return {};
    }
    return kept;
}

} // namespace files
