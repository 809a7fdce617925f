#include "batch/convert_entry.h"

#include "app/path_parts.h"
#include "files/copy_file_keep_date.h"

#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace batch {

namespace {

// What identifies one version of a file: a rewrite in place changes the modification time,
// a replacement the inode.
struct FileStamp {
    dev_t device;
    ino_t inode;
    timespec modified;
};

std::optional<FileStamp> StampOf(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    return FileStamp{status.st_dev, status.st_ino, status.st_mtim};
}

bool SameVersion(const FileStamp& a, const FileStamp& b) {
    return a.device == b.device && a.inode == b.inode && a.modified.tv_sec == b.modified.tv_sec &&
           a.modified.tv_nsec == b.modified.tv_nsec;
}

bool SameFile(const std::string& a, const std::string& b) {
    struct stat first {
    }, second{};
    return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

} // namespace

EntryResult ConvertEntry(const std::string& exeDir, const std::string& converterPath,
                         const std::vector<std::string>& arguments, const std::string& pdfPath,
                         const std::string& outputName, bool hide) {
    const std::string expectedOutput = exeDir + outputName;
    const std::string target = app::ExtractFilePath(pdfPath) + outputName;

    const std::optional<FileStamp> before = StampOf(expectedOutput);
    EntryResult result;
    result.run = process::RunProcess(converterPath, arguments, hide);
    const std::optional<FileStamp> after = StampOf(expectedOutput);
    const bool written = after && (!before || !SameVersion(*before, *after));

    if (!result.run.Succeeded()) {
        // What a failed run left is no result. Beside a PDF in exeDir it is the user's file
        // place, so it is left alone there.
        if (written && !SameFile(expectedOutput, target))
            ::unlink(expectedOutput.c_str());
        result.state = EntryResult::State::ConverterFailed;
        return result;
    }
    if (!written) {
        result.state = EntryResult::State::NoOutput;
        return result;
    }
    if (files::CopyFileKeepDate(expectedOutput, target)) {
        ::unlink(expectedOutput.c_str());
        result.state = EntryResult::State::Converted;
    } else if (SameFile(expectedOutput, target)) {
        // The PDF lies in exeDir: the converter wrote its DjVu right beside it.
        result.state = EntryResult::State::Converted;
    } else {
        result.state = EntryResult::State::CopyFailed;
        result.leftAt = expectedOutput;
    }
    return result;
}

} // namespace batch
