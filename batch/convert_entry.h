#pragma once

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
        PlaceFailed,     // the DjVu file could not be placed beside the PDF
    };
    State state = State::NoOutput;
    process::RunOutcome run; // how the converter ended
    std::string keptAt;      // PlaceFailed: where the DjVu file was kept; empty if nowhere
};

// Converts one PDF: runs the converter in the scratch directory, where it writes outputName,
// and places the result beside the PDF. Only the output of a converter that ended well counts;
// anything else it wrote is removed with the scratch directory's content. An output that can't
// be placed is kept in the system's temporary directory under a name of its own.
EntryResult ConvertEntry(const std::string& scratchDirectory, const std::string& converterPath,
                         const std::vector<std::string>& arguments, const std::string& pdfPath,
                         const std::string& outputName, bool hide);

} // namespace batch
