#pragma once

#include <functional>
#include <string>
#include <string_view>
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
    std::string message;  // NotStarted: why, in the system's words
    std::string lastLine; // what the converter last said: see LastLine
    bool stopped = false; // the caller had it stopped before it ended: its work counts for nothing

    bool Succeeded() const { return ending == Ending::Exited && code == 0 && !stopped; }
};

// What the caller hears of a run while it lasts, and how it stops it early; any may be empty.
struct RunListener {
    std::function<void()> started;                // the program has started
    std::function<void(std::string_view)> output; // a piece of its output, as it was read
    // Asked after each processing of the window messages while the program runs: true stops
    // it, asked to end (SIGTERM) and killed when it is still running kStopBoundMs later.
    std::function<bool()> stopWanted;
};

// How long a program that is asked to end may take before it is killed.
inline constexpr int kStopBoundMs = 3000;

// Runs the program at programPath with the given argument vector (arguments[0] is the name the
// program sees as its own), in workingDirectory and with this program's environment (with a
// UTF-8 character type where it names none, and workingDirectory as its TMPDIR when one is
// given: ConverterEnvironment), and returns the moment it has ended, or at once when it cannot
// be started. Its standard output and standard error are read as one stream while it runs, and
// the pending window messages are processed meanwhile, so the windows stay usable. Nothing is
// shown: the caller hears of the run through the listener and the outcome. Should the program end
// abruptly meanwhile (base/abrupt_end_cleanup.h), the running program is stopped first.
RunOutcome RunProcess(const std::string& programPath, const std::vector<std::string>& arguments,
                      const std::string& workingDirectory, const RunListener& listener = {});

} // namespace process
