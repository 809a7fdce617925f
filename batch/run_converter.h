#pragma once

#include "app/place_beside.h"
#include "process/run_process.h"

#include <functional>
#include <string>
#include <vector>

namespace batch {

// Runs the converter for one PDF in the given directory and returns once it has ended; started
// (if any) runs once the converter has started. Hidden, its output is only kept for the report;
// visible, the output shows live in a window of its own, beside the window to avoid, that
// closes when the converter ends; the user closing it stops the converter (the outcome says
// so), and a converter that cannot be started is reported in a box.
process::RunOutcome RunConverter(const std::string& converterPath,
                                 const std::vector<std::string>& arguments,
                                 const std::string& directory, bool hide,
                                 const std::function<void()>& started = {},
                                 const app::WindowToAvoid& avoid = {});

} // namespace batch
