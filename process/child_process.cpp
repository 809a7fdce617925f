#include "process/child_process.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

namespace process {

namespace {

// posix_spawn's two descriptions, destroyed on every way out.
class SpawnFileActions {
public:
    SpawnFileActions() { error_ = ::posix_spawn_file_actions_init(&actions_); }
    ~SpawnFileActions() {
        if (error_ == 0)
            ::posix_spawn_file_actions_destroy(&actions_);
    }
    SpawnFileActions(const SpawnFileActions&) = delete;
    SpawnFileActions& operator=(const SpawnFileActions&) = delete;

    int InitError() const { return error_; }
    posix_spawn_file_actions_t* Get() { return &actions_; }

private:
    posix_spawn_file_actions_t actions_{};
    int error_ = 0;
};

class SpawnAttributes {
public:
    SpawnAttributes() { error_ = ::posix_spawnattr_init(&attributes_); }
    ~SpawnAttributes() {
        if (error_ == 0)
            ::posix_spawnattr_destroy(&attributes_);
    }
    SpawnAttributes(const SpawnAttributes&) = delete;
    SpawnAttributes& operator=(const SpawnAttributes&) = delete;

    int InitError() const { return error_; }
    posix_spawnattr_t* Get() { return &attributes_; }

private:
    posix_spawnattr_t attributes_{};
    int error_ = 0;
};

// The child's standard output and standard error become outputFd; every other descriptor
// above them is closed, whatever its close-on-exec flag says.
int PrepareDescriptors(SpawnFileActions& actions, const std::string& workingDirectory,
                       int outputFd) {
    if (actions.InitError() != 0)
        return actions.InitError();
    if (!workingDirectory.empty()) {
        if (const int error =
                ::posix_spawn_file_actions_addchdir_np(actions.Get(), workingDirectory.c_str()))
            return error;
    }
    if (const int error =
            ::posix_spawn_file_actions_adddup2(actions.Get(), outputFd, STDOUT_FILENO))
        return error;
    if (const int error =
            ::posix_spawn_file_actions_adddup2(actions.Get(), outputFd, STDERR_FILENO))
        return error;
    return ::posix_spawn_file_actions_addclosefrom_np(actions.Get(), STDERR_FILENO + 1);
}

// An ignored SIGCHLD survives exec, and the converter's own children then cannot be waited
// for: the child starts with SIGCHLD at its default and an empty signal mask.
int PrepareSignals(SpawnAttributes& attributes) {
    if (attributes.InitError() != 0)
        return attributes.InitError();
    sigset_t defaults;
    ::sigemptyset(&defaults);
    ::sigaddset(&defaults, SIGCHLD);
    if (const int error = ::posix_spawnattr_setsigdefault(attributes.Get(), &defaults))
        return error;
    sigset_t mask;
    ::sigemptyset(&mask);
    if (const int error = ::posix_spawnattr_setsigmask(attributes.Get(), &mask))
        return error;
    return ::posix_spawnattr_setflags(attributes.Get(),
                                      POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
}

} // namespace

ChildProcess ChildProcess::Spawn(const std::string& programPath,
                                 const std::vector<std::string>& arguments,
                                 const std::string& workingDirectory, int outputFd, int& error) {
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 2);
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    if (argv.empty())
        argv.push_back(const_cast<char*>(programPath.c_str()));
    argv.push_back(nullptr);

    SpawnFileActions actions;
    SpawnAttributes attributes;
    error = PrepareDescriptors(actions, workingDirectory, outputFd);
    if (error == 0)
        error = PrepareSignals(attributes);
    if (error != 0)
        return {};

    // glibc reports a failed exec (ENOENT, EACCES, ENOEXEC...) as posix_spawn's result.
    pid_t pid = -1;
    error = ::posix_spawn(&pid, programPath.c_str(), actions.Get(), attributes.Get(), argv.data(),
                          environ);
    if (error != 0)
        return {};
    return ChildProcess(pid);
}

ChildProcess::ChildProcess(pid_t pid) : pid_(pid), endFd_(int(::syscall(SYS_pidfd_open, pid, 0))) {
    // The child cannot have been reaped yet, so the descriptor names it and no other process.
    ::fcntl(endFd_.Get(), F_SETFD, FD_CLOEXEC);
}

ChildProcess::~ChildProcess() {
    KillAndReap();
}

ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : pid_(std::exchange(other.pid_, -1)), reaped_(std::exchange(other.reaped_, false)),
      status_(std::exchange(other.status_, std::nullopt)), endFd_(std::move(other.endFd_)) {}

ChildProcess& ChildProcess::operator=(ChildProcess&& other) noexcept {
    if (this != &other) {
        KillAndReap();
        pid_ = std::exchange(other.pid_, -1);
        reaped_ = std::exchange(other.reaped_, false);
        status_ = std::exchange(other.status_, std::nullopt);
        endFd_ = std::move(other.endFd_);
    }
    return *this;
}

bool ChildProcess::Poll() {
    return Reap(WNOHANG);
}

void ChildProcess::Wait() {
    Reap(0);
}

bool ChildProcess::Reap(int options) {
    if (pid_ <= 0 || reaped_)
        return true;
    for (;;) {
        int status = 0;
        const pid_t result = ::waitpid(pid_, &status, options);
        if (result == pid_) {
            reaped_ = true;
            status_ = status;
            return true;
        }
        if (result == 0)
            return false;
        if (errno == EINTR)
            continue;
        // ECHILD: something else reaped it. The child is gone; its status is lost. It must not
        // be signalled any more, since its id may already belong to another process.
        reaped_ = true;
        return true;
    }
}

void ChildProcess::KillAndReap() {
    if (pid_ <= 0 || reaped_)
        return;
    ::kill(pid_, SIGKILL);
    Wait();
}

} // namespace process
