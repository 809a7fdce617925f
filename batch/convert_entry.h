#pragma once

#include "batch/command_line.h"
#include "process/run_process.h"

#include <string>
#include <vector>

namespace batch {

// What became of one PDF of the batch.
struct EntryResult {
    enum class State {
        Converted,       // its DjVu file stands beside it
        ConverterFailed, // the converter failed; nothing beside the PDF was touched
        NoOutput,        // the converter ended well but wrote no output file
        CopyFailed,      // the DjVu file could not be placed beside the PDF
    };
    State state = State::NoOutput;
    process::RunOutcome run; // how the converter ended
    std::string leftAt;      // CopyFailed: where the DjVu file was left
};

// Converts one PDF: runs the converter (which writes outputName into its current directory,
// exeDir) and places the result beside the PDF. Only an output that this run wrote and a
// converter that ended well count: a failed run's file is removed from exeDir, and a file that
// lay there before and was not rewritten is never taken for the result, so a stale or
// truncated file never replaces the user's DjVu.
EntryResult ConvertEntry(const std::string& exeDir, const std::string& converterPath,
                         const std::vector<std::string>& arguments, const std::string& pdfPath,
                         const std::string& outputName, bool hide);

} // namespace batch
