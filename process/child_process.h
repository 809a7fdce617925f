#pragma once

#include "app/unique_fd.h"

#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace process {

// One started child process. Until it has been reaped, destroying the handle kills the child
// and reaps it, so that no way out of the caller leaves a running child or a zombie behind.
class ChildProcess {
public:
    // Starts the program at programPath with the argument vector (arguments[0] is the name the
    // program sees as its own), in workingDirectory (empty: ours) and with this process's
    // environment.
    // Its standard output and standard error go to outputFd, its standard input is ours; no
    // other descriptor reaches it, and it starts with SIGCHLD at its default and no signal
    // blocked. On failure (exec failures included) the handle is empty and error holds the
    // errno; on success error is 0.
    static ChildProcess Spawn(const std::string& programPath,
                              const std::vector<std::string>& arguments,
                              const std::string& workingDirectory, int outputFd, int& error);

    ChildProcess() = default;
    ~ChildProcess();
    ChildProcess(ChildProcess&& other) noexcept;
    ChildProcess& operator=(ChildProcess&& other) noexcept;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Started() const { return pid_ > 0; }
    pid_t Pid() const { return pid_; }

    // A descriptor that becomes readable when the child ends, for poll(); -1 where the system
    // offers none.
    int EndFd() const { return endFd_.Get(); }

    // Looks once, without waiting, whether the child has ended; reaps it when it has.
    // True once it has ended (and for an empty handle).
    bool Poll();

    // Waits until the child has ended and reaps it.
    void Wait();

    // The wait status of the ended child; empty while it runs, and when its status was lost
    // because something else reaped it.
    std::optional<int> Status() const { return status_; }

private:
    explicit ChildProcess(pid_t pid);
    bool Reap(int options);
    void KillAndReap();

    pid_t pid_ = -1;
    bool reaped_ = false;
    std::optional<int> status_;
    app::UniqueFd endFd_;
};

} // namespace process
