#include "process/run_process.h"

#include "app/application.h"
#include "app/message_box.h"
#include "app/output_window.h"
#include "app/path_parts.h"
#include "app/unique_fd.h"
#include "process/child_process.h"
#include "process/child_reaping_guard.h"
#include "process/output_drain.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>

namespace process {

namespace {

using Clock = std::chrono::steady_clock;

// How long one wait for output lasts at most: short enough that the windows never seem to
// hang while a converter computes silently.
constexpr int kSliceMs = 15;
// A visible converter is checked for its end twice a second.
constexpr std::chrono::milliseconds kFinishCheckInterval{500};

// Set when the current visible run has been seen to end; false whenever no run is under way.
bool ProcessFinished = false;

// Sets ProcessFinished back to false on every way out of the visible wait.
struct ProcessFinishedReset {
    ProcessFinishedReset() = default;
    ProcessFinishedReset(const ProcessFinishedReset&) = delete;
    ProcessFinishedReset& operator=(const ProcessFinishedReset&) = delete;
    ~ProcessFinishedReset() { ProcessFinished = false; }
};

// One check of the current run: ProcessFinished becomes true once the converter has ended.
void IsProcessFinished(ChildProcess& child) {
    if (child.Poll())
        ProcessFinished = true;
}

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

QString ConverterName(const std::string& programPath, const std::vector<std::string>& arguments) {
    const std::string name =
        arguments.empty() ? app::ExtractFileName(programPath) : arguments.front();
    return QFile::decodeName(QByteArray::fromStdString(name));
}

// Hidden: read as the converter writes, handle the pending messages after every read and
// after every silent slice, until it has ended.
void WaitHidden(ChildProcess& child, OutputDrain& drain) {
    while (!child.Poll()) {
        drain.WaitAndRead(kSliceMs, child.EndFd());
        app::ProcessMessages();
    }
}

// Visible: handle the pending messages, spend half a second showing the output as it comes
// (the messages handled in every slice of it), then check whether the converter has ended.
// Even a converter that ends at once is thus waited for until the first check.
void WaitVisible(ChildProcess& child, OutputDrain& drain) {
    ProcessFinishedReset reset;
    while (!ProcessFinished) {
        app::ProcessMessages();
        const Clock::time_point checkAt = Clock::now() + kFinishCheckInterval;
        for (Clock::time_point now = Clock::now(); now < checkAt; now = Clock::now()) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(checkAt - now).count();
            drain.WaitAndRead(int(std::min<long long>(left, kSliceMs)));
            app::ProcessMessages();
        }
        IsProcessFinished(child);
    }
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
                      bool hide) {
    // Declared first, so that it is restored only after the child has been reaped.
    ChildReapingGuard reaping;

    OutputPipe pipe;
    int error = OpenOutputPipe(pipe);
    ChildProcess child;
    if (error == 0)
        child = ChildProcess::Spawn(programPath, arguments, pipe.writeEnd.Get(), error);
    // From here on only the converter holds the write end: the pipe ends when it ends.
    pipe.writeEnd.Reset();
    if (hide)
        app::ProcessMessages();

    if (error != 0) {
        pipe.readEnd.Reset();
        if (!hide)
            app::MessageBox("Couldn't execute the application", "Error");
        RunOutcome outcome;
        outcome.ending = RunOutcome::Ending::NotStarted;
        outcome.code = error;
        return outcome;
    }

    std::unique_ptr<app::OutputWindow> window;
    OutputDrain::Sink sink;
    if (!hide) {
        window = std::make_unique<app::OutputWindow>(ConverterName(programPath, arguments));
        window->show();
        sink = [&window](std::string_view piece) { window->Append(piece); };
    }
    OutputDrain drain(std::move(pipe.readEnd), std::move(sink));

    if (hide)
        WaitHidden(child, drain);
    else
        WaitVisible(child, drain);
    // What the converter wrote just before it ended is still in the pipe.
    drain.ReadRest();
    return OutcomeOf(child, drain.LastLineText());
}

} // namespace process
