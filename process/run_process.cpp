#include "process/run_process.h"

#include "app/application.h"
#include "app/unique_fd.h"
#include "process/child_process.h"
#include "process/child_reaping_guard.h"
#include "process/output_drain.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>

namespace process {

namespace {

// How long one wait for output lasts at most: short enough that the windows never seem to
// hang while a converter computes silently.
constexpr int kSliceMs = 15;

struct OutputPipe {
    app::UniqueFd readEnd;
    app::UniqueFd writeEnd;
};

// Both ends close on exec; only the read end, ours, is non-blocking, since the converter's
// writes must wait while the pipe is full.
int OpenOutputPipe(OutputPipe& pipe) {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return errno;
    pipe.readEnd.Reset(ends[0]);
    pipe.writeEnd.Reset(ends[1]);
    const int flags = ::fcntl(pipe.readEnd.Get(), F_GETFL);
    if (flags < 0 || ::fcntl(pipe.readEnd.Get(), F_SETFL, flags | O_NONBLOCK) != 0)
        return errno;
    return 0;
}

RunOutcome OutcomeOf(const ChildProcess& child, std::string lastLine) {
    RunOutcome outcome;
    outcome.lastLine = std::move(lastLine);
    const std::optional<int> status = child.Status();
    if (!status) {
        outcome.ending = RunOutcome::Ending::Unknown;
    } else if (WIFEXITED(*status)) {
        outcome.ending = RunOutcome::Ending::Exited;
        outcome.code = WEXITSTATUS(*status);
    } else if (WIFSIGNALED(*status)) {
        outcome.ending = RunOutcome::Ending::Signalled;
        outcome.code = WTERMSIG(*status);
    } else {
        outcome.ending = RunOutcome::Ending::Unknown;
    }
    return outcome;
}

} // namespace

RunOutcome RunProcess(const std::string& programPath, const std::vector<std::string>& arguments,
                      const std::string& workingDirectory, const RunListener& listener) {
    // Declared first, so that it is restored only after the child has been reaped.
    ChildReapingGuard reaping;

    OutputPipe pipe;
    int error = OpenOutputPipe(pipe);
    ChildProcess child;
    if (error == 0)
        child = ChildProcess::Spawn(programPath, arguments, workingDirectory, pipe.writeEnd.Get(),
                                    error);
    // From here on only the converter holds the write end: the pipe ends when it ends.
    pipe.writeEnd.Reset();
    if (error != 0) {
        RunOutcome outcome;
        outcome.ending = RunOutcome::Ending::NotStarted;
        outcome.code = error;
        outcome.message = std::strerror(error);
        return outcome;
    }
    if (listener.started)
        listener.started();

    OutputDrain drain(std::move(pipe.readEnd), listener.output);
    // Read as the converter writes, and handle the pending messages after every read and after
    // every silent slice, until it has ended.
    while (!child.Poll()) {
        drain.WaitAndRead(kSliceMs, child.EndFd());
        app::ProcessMessages();
    }
    // What the converter wrote just before it ended is still in the pipe.
    drain.ReadRest();
    return OutcomeOf(child, drain.LastLineText());
}

} // namespace process
