/*
 * Gives the yardstick loop its process handling. The argument vectors are built before the clock
 * starts, so only the spawns and waits are timed; any failed run ends the bench through Fail.
 */
#include "bench/plain_loop.h"

#include "batch/command_line.h"
#include "bench/bench_support.h"

#include <cerrno>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace bench {

namespace {

// Runs one converter in directory to its end; false when it could not start or did not exit
// with 0.
bool RunOne(const std::string& converter, const std::string& directory,
            const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    // The child changes into directory, with a glibc extension, so its output lands there. Its
    // stdout is opened on /dev/null and stderr is duplicated onto it, so nothing it prints reaches
    // the bench's terminal.
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
    ::posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    ::posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = -1;
    const int error =
        ::posix_spawn(&pid, converter.c_str(), &actions, nullptr, argv.data(), environ);
    ::posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
        return false;
    int status = 0;
    // An interrupted wait is retried; any other waitpid error counts as a failed run.
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return false;
    }
    // A child ended by a signal or with a nonzero code is a failure alike.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

double RunPlainLoop(const std::string& converter, const std::string& directory,
                    const std::vector<std::string>& pdfs) {
    const options::ConversionOptions defaults;
    std::vector<std::vector<std::string>> argumentVectors;
    for (const std::string& pdf : pdfs) {
        argumentVectors.push_back(
            batch::ConverterArguments(defaults, batch::MakeOutputName(pdf, "djvu"), pdf));
    }
    // Only the spawn-and-wait loop is inside the clock, not the building of arguments.
    const Clock::time_point start = Clock::now();
    for (std::size_t i = 0; i < pdfs.size(); ++i) {
        if (!RunOne(converter, directory, argumentVectors[i]))
            Fail("the converter failed in the plain loop on " + pdfs[i]);
    }
    return SecondsSince(start);
}

void RemoveOutputs(const std::string& directory, const std::vector<std::string>& pdfs) {
    // directory must end with "/", since the name is appended directly; unlink's result is
    // unchecked, so outputs that are missing are passed over.
    for (const std::string& pdf : pdfs)
        ::unlink((directory + batch::MakeOutputName(pdf, "djvu")).c_str());
}

} // namespace bench
