#pragma once

#include <string>
#include <vector>

namespace process {

// How one run of the converter ended. The batch needs it to tell a good run from a failed one:
// the converter truncates its output file before it fails, so the file's existence alone says
// nothing.
struct RunOutcome {
    // Unknown: it ended, but its exit status could not be collected (something else reaped it).
    enum class Ending { Exited, Signalled, NotStarted, Unknown };
    Ending ending = Ending::NotStarted;
    int code = 0;         // exit status, signal number, or errno of the failed start
    std::string lastLine; // the last non-empty line the converter wrote, on either stream

    bool Succeeded() const { return ending == Ending::Exited && code == 0; }
};

// Runs the program at programPath with the given argument vector (arguments[0] is the name the
// program sees as its own), in the current directory and with the program's environment, and
// returns once it has ended or has failed to start. Pending window messages are processed
// while it runs. hide: its output is read and thrown away; otherwise it is shown live in a
// window of its own, and a failed start is reported in a message box.
RunOutcome RunProcess(const std::string& programPath, const std::vector<std::string>& arguments,
                      bool hide);

} // namespace process
