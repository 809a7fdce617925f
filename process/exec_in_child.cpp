#include "process/exec_in_child.h"

#include "base/retry_on_interrupt.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace process {

namespace {

// The child's last steps: reports why it could not start the program, and ends.
[[noreturn]] void Fail(int reasonFd) {
    const int reason = errno;
    [[maybe_unused]] const ssize_t written = ::write(reasonFd, &reason, sizeof reason);
    ::_exit(127);
}

// Marks every descriptor above standard error close-on-exec, those below limit at least.
// Marked, not closed: QProcess learns through one of them that the start went well.
void MarkCloseOnExec(int limit) {
    if (::close_range(STDERR_FILENO + 1, ~0U, CLOSE_RANGE_CLOEXEC) == 0)
        return;
    // Linux before 5.9 has no close_range, and before 5.11 it cannot mark: one at a time then.
    for (int fd = STDERR_FILENO + 1; fd < limit; ++fd)
        ::fcntl(fd, F_SETFD, FD_CLOEXEC);
}

// Where descriptors can be opened: below the limit on their number (getrlimit is not
// async-signal-safe, so the parent asks).
int DescriptorLimit() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return INT_MAX;
    return int(std::min<rlim_t>(limit.rlim_cur, INT_MAX));
}

} // namespace

ExecInChild::ExecInChild(const std::string& programPath, const std::vector<std::string>& arguments,
                         const std::string& workingDirectory,
                         const std::vector<std::string>& environment)
    : programPath_(programPath), arguments_(arguments), environment_(environment),
      workingDirectory_(workingDirectory) {
    if (arguments_.empty())
        arguments_.push_back(programPath_);
    for (std::string& argument : arguments_)
        argv_.push_back(argument.data());
    argv_.push_back(nullptr);
    for (std::string& entry : environment_)
        envp_.push_back(entry.data());
    envp_.push_back(nullptr);
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        setUpError_ = errno;
        return;
    }
    reasonRead_.Reset(ends[0]);
    reasonWrite_.Reset(ends[1]);
}

std::function<void()> ExecInChild::Modifier() const {
    const char* path = programPath_.c_str();
    char* const* argv = argv_.data();
    char* const* envp = envp_.data();
    const char* directory = workingDirectory_.empty() ? nullptr : workingDirectory_.c_str();
    const int reasonFd = reasonWrite_.Get();
    const int descriptorLimit = DescriptorLimit();
    const pid_t parent = ::getpid();
    return [path, argv, envp, directory, reasonFd, descriptorLimit, parent] {
        // SIGTERM at its default before it can come: none of our handlers may run here, and
        // the converter must not inherit it ignored, as it is how we ask it to end.
        struct sigaction byDefault {};
        byDefault.sa_handler = SIG_DFL;
        ::sigaction(SIGTERM, &byDefault, nullptr);
        ::sigaction(SIGCHLD, &byDefault, nullptr);
        // Killed, even by SIGKILL, we could not stop the converter: it is asked to end with us.
        // The signal comes when the thread that made the child ends, not the process; QProcess
        // makes it on the thread that calls start(), the GUI thread, which lasts as long as
        // the program.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        // Ended before the line above could take effect: nothing will ask the converter to end.
        if (::getppid() != parent)
            ::_exit(127);
        if (directory && ::chdir(directory) != 0)
            Fail(reasonFd);
        sigset_t none;
        ::sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        MarkCloseOnExec(descriptorLimit);
        ::execve(path, argv, envp);
        Fail(reasonFd);
    };
}

int ExecInChild::StartError() {
    reasonWrite_.Reset();
    int reason = 0;
    const ssize_t count =
        base::RetryOnInterrupt([&] { return ::read(reasonRead_.Get(), &reason, sizeof reason); });
    reasonRead_.Reset();
    return count == sizeof reason ? reason : 0;
}

} // namespace process
