#pragma once

#include "base/unique_fd.h"

#include <functional>
#include <string>
#include <vector>

namespace process {

// How QProcess starts the converter. In Qt 6.4 QProcess takes its arguments as text, which
// changes bytes that are no valid UTF-8, names the program by its path in argv[0], leaves every
// inheritable descriptor and an ignored SIGCHLD to the child, and loses a descriptor each time a
// start fails. So QProcess makes the child, connects its output and waits for it, and the child
// then runs this: it starts the program itself with our argument vector and environment, in
// our working directory, with nothing of ours but standard input, output and error, with no signal
// blocked and SIGCHLD and SIGTERM at their defaults, and asked to end (SIGTERM) when we end, even
// killed. When that fails, the child ends at once and the reason comes back through a pipe that a
// successful start closes.
class ExecInChild {
public:
    // arguments[0] is the name the program sees as its own; workingDirectory empty: ours;
    // environment: its entries, each "NAME=value".
    ExecInChild(const std::string& programPath, const std::vector<std::string>& arguments,
                const std::string& workingDirectory, const std::vector<std::string>& environment);
    ExecInChild(const ExecInChild&) = delete;
    ExecInChild& operator=(const ExecInChild&) = delete;

    // Why the pipe for the reason of a failed start could not be made (an errno value), or 0.
    int SetUpError() const { return setUpError_; }

    // What the child runs; it must not outlive this object. Only async-signal-safe calls: the
    // child shares our memory until it starts the program.
    std::function<void()> Modifier() const;

    // Once the child has started the program or failed to: 0, or why it failed (an errno).
    int StartError();

private:
    std::string programPath_;
    std::vector<std::string> arguments_;
    std::vector<char*> argv_;
    std::vector<std::string> environment_;
    std::vector<char*> envp_;
    std::string workingDirectory_;
    base::UniqueFd reasonRead_;
    base::UniqueFd reasonWrite_;
    int setUpError_ = 0;
};

} // namespace process
