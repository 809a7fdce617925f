#pragma once

#include "base/unique_fd.h"

#include <string>
#include <sys/types.h>

namespace files {

// Replaces one file whole: the new content is written to a temporary file beside it and renamed
// over it only once complete and on the disk, so that a crash, a kill or a full disk leaves the
// old file or the new one, never a part of either. A replacement that is not committed removes
// its temporary file. A link at the path is replaced, not followed.
//
// The temporary file is named "." + the file's name (cut to fit) + ".quillmere-" + eight letters
// or digits + ".tmp", a mark that no file of the user's carries by chance, and is locked while a
// replacement writes it. Beginning a replacement first removes the files of that form for the
// same name that no live replacement holds: what a killed one left behind. Nothing else in the
// directory is touched.
class FileReplacement {
public:
    explicit FileReplacement(std::string path);
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // Creates the temporary file in the path's directory. False, with errno set, when it cannot.
    bool Begin();

    // The temporary file, open for writing, once Begin has succeeded.
    int Fd() const { return temporary_.Get(); }

    // Puts the written content in the file's place: to the disk, closed, renamed over the path.
    // False, with errno set, when any step fails; the file at the path is then unchanged.
    bool Commit();

private:
    std::string path_;
    std::string temporaryPath_;
    base::UniqueFd temporary_;
};

} // namespace files
