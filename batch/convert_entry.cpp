/*
 * Converts one PDF in one pass: the converter writes into the scratch directory, and a regular
 * file found there is copied beside the PDF or else kept in the temporary directory. In every
 * state the scratch output is removed afterwards.
 */
#include "batch/convert_entry.h"

#include "app/path_parts.h"
#include "batch/run_converter.h"
#include "files/copy_file_keep_date.h"
#include "files/scratch_directory.h"

#include <sys/stat.h>
#include <unistd.h>

namespace batch {

namespace {

// Uses lstat, so a link standing at the output's name is not taken for the converter's output.
bool IsRegularFile(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

} // namespace

EntryResult ConvertEntry(const std::string& scratchDirectory, const std::string& converterPath,
                         const std::vector<std::string>& arguments, const std::string& pdfPath,
                         const std::string& outputName, bool hide) {
    const std::string output = scratchDirectory + outputName;
    EntryResult result;
    result.run = RunConverter(converterPath, arguments, scratchDirectory, hide);
    if (!result.run.Succeeded())
        result.state = EntryResult::State::ConverterFailed;
    else if (!IsRegularFile(output))
        result.state = EntryResult::State::NoOutput;
    else if (files::CopyFileKeepDate(output, app::ExtractFilePath(pdfPath) + outputName))
        result.state = EntryResult::State::Converted;
    else {
        result.state = EntryResult::State::PlaceFailed;
        result.keptAt = files::KeepInTemporaryDirectory(output, outputName);
    }
    // The next PDF of the same name must find no output of this one.
    ::unlink(output.c_str());
    return result;
}

} // namespace batch
