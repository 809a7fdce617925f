#pragma once

#include "base/abrupt_end_cleanup.h"
#include "base/unique_fd.h"

#include <optional>
#include <string>

namespace files {

// A private directory (mode 0700) in the system's temporary directory ($TMPDIR, else /tmp), for
// files that are not yet the user's: the converter writes its output there, never where a file
// of the user's could lie. It is removed with everything in it when the object goes, or when
// the program ends abruptly. Its owner holds a lock on it for as long as it lives, so that the
// directories of a program of ours that was killed (kill -9) are known as such and removed by
// the next one made, and never one that a live program uses.
class ScratchDirectory {
public:
    ScratchDirectory();
    ~ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    // The directory with its trailing "/"; empty when it could not be made.
    const std::string& Path() const { return path_; }
    // Why it could not be made (an errno value); 0 when it was.
    int Error() const { return error_; }

private:
    void Remove();

    std::string path_;
    int error_ = 0;
    base::UniqueFd lock_; // the directory itself, locked (flock) while it is ours
    std::optional<base::CleanUpOnAbruptEnd> removeOnAbruptEnd_;
};

// Moves the file at path to the system's temporary directory under a name of its own, made
// from name with a unique part before its extension ("book.djvu" becomes "book-a1B2c3.djvu"),
// readable by the user alone, so that it outlives the scratch directory. Returns its new path, a
// whole one; empty when it cannot be moved (the file then stays where it was), and then, when
// error is given, it receives why (an errno value).
std::string KeepInTemporaryDirectory(const std::string& path, const std::string& name,
                                     int* error = nullptr);

} // namespace files
