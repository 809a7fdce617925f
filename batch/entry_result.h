#pragma once

#include "process/run_process.h"

#include <string>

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
    int placeError = 0;      // PlaceFailed: why it could not be placed (an errno value)
    std::string keptAt;      // PlaceFailed: where the DjVu file was kept; empty if nowhere
    int keepError = 0;       // PlaceFailed and kept nowhere: why (an errno value)
};

} // namespace batch
