// A stand-in for pdf2djvu. It takes the converter's arguments and behaves as the environment
// tells it, so that the tests can make it write, fail, truncate, stall or crash:
//   FAKE_RECORD=file       append the argument vector to file (each argument NUL-terminated,
//                          the vector ended by an extra NUL)
//   FAKE_STDOUT_BYTES=n    write n bytes to standard output (FAKE_STDERR_BYTES: to standard error)
//   FAKE_SLEEP_MS=n        stay silent for n ms before ending
//   FAKE_OUTPUT=write|truncate|none   write the output file named by --output (default write),
//                          leave it empty, or do not touch it
//   FAKE_LAST_LINE=text    write text and a line end to standard error last
//   FAKE_EXIT=n            exit status (default 0)
//   FAKE_SIGNAL=n          end by raising signal n
//   FAKE_REQUIRE_SIGCHLD_DEFAULT=1   exit 3 when SIGCHLD is ignored, as pdf2djvu then fails
//   FAKE_STDOUT_TEXT=text  write text as it is to standard output, before the bytes above
//   FAKE_FDS=file          write one line "descriptor target" for each open descriptor to file
//   FAKE_CWD=file          append the current directory and a line end to file
//   FAKE_GATE=fifo         before ending, create fifo + ".started" and wait until the FIFO is
//                          opened for writing and closed again (tests/support's ConverterGate);
//                          just before exiting, open the FIFO fifo + ".ended" for writing where
//                          someone reads it, and hold it open until the exit
//   FAKE_GRANDCHILD=fifo   leave a process behind that holds standard output and standard
//                          error open until the FIFO's writers are gone (a minute at most)
//   FAKE_ENVIRONMENT=file  write the environment to file, each entry NUL-terminated
//   FAKE_LOCALE=file       take the locale from the environment, as a program does, and write
//                          "CODESET MESSAGES" to file: its character set and its messages' locale
//   FAKE_PID=file          write its process id and a line end to file first
//   FAKE_IGNORE_TERM=1     ignore SIGTERM, so that only SIGKILL ends it
//   FAKE_TIMES=file        append "start NS" to file on entering main and "end NS" on exiting
//                          normally, NS in CLOCK_MONOTONIC nanoseconds: what lies between one
//                          run's end and the next one's start is its runner's time (and exec's)
#include <algorithm>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <time.h>
#include <unistd.h>

extern char** environ;

namespace {

long EnvNumber(const char* name, long fallback) {
    const char* value = std::getenv(name);
    return value ? std::strtol(value, nullptr, 10) : fallback;
}

bool WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0)
            return false;
        data += written;
        size -= size_t(written);
    }
    return true;
}

void WriteBytes(int fd, long count) {
    std::string block(4096, 'x');
    block.back() = '\n';
    while (count > 0) {
        const size_t chunk = size_t(std::min<long>(count, long(block.size())));
        if (!WriteAll(fd, block.data(), chunk))
            return;
        count -= long(chunk);
    }
}

// Writes bytes to path, replacing what it held.
void WriteWhole(const char* path, const std::string& bytes) {
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd >= 0) {
        WriteAll(fd, bytes.data(), bytes.size());
        ::close(fd);
    }
}

// Appends one line "label nanoseconds" to path.
void AppendTime(const char* path, const char* label) {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    char line[64];
    const int size = std::snprintf(line, sizeof line, "%s %lld\n", label,
                                   (long long)now.tv_sec * 1000000000LL + now.tv_nsec);
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd >= 0) {
        WriteAll(fd, line, size_t(size));
        ::close(fd);
    }
}

// Exit handlers run on every normal way out of main, the early returns included.
void AppendEndTime() {
    AppendTime(std::getenv("FAKE_TIMES"), "end");
}

// Lists the open descriptors (but the one that reads the list) as "descriptor target" lines.
void RecordDescriptors(const char* path) {
    std::string lines;
    if (DIR* dir = ::opendir("/proc/self/fd")) {
        while (const dirent* entry = ::readdir(dir)) {
            if (entry->d_name[0] == '.' || std::atoi(entry->d_name) == ::dirfd(dir))
                continue;
            char target[4096];
            const std::string link = std::string("/proc/self/fd/") + entry->d_name;
            const ssize_t size = ::readlink(link.c_str(), target, sizeof target);
            lines += std::string(entry->d_name) + " " +
                     std::string(target, size_t(std::max<ssize_t>(size, 0))) + "\n";
        }
        ::closedir(dir);
    }
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd >= 0) {
        WriteAll(fd, lines.data(), lines.size());
        ::close(fd);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (const char* pidFile = std::getenv("FAKE_PID")) {
        const std::string line = std::to_string(::getpid()) + "\n";
        const int fd = ::open(pidFile, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd >= 0) {
            WriteAll(fd, line.data(), line.size());
            ::close(fd);
        }
    }
    if (EnvNumber("FAKE_IGNORE_TERM", 0) != 0)
        std::signal(SIGTERM, SIG_IGN);
    if (const char* times = std::getenv("FAKE_TIMES")) {
        AppendTime(times, "start");
        std::atexit(AppendEndTime);
    }
    if (const char* record = std::getenv("FAKE_RECORD")) {
        std::string bytes;
        for (int i = 0; i < argc; ++i) {
            bytes += argv[i];
            bytes += '\0';
        }
        bytes += '\0';
        const int fd = ::open(record, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (fd >= 0) {
            WriteAll(fd, bytes.data(), bytes.size());
            ::close(fd);
        }
    }
    if (const char* fds = std::getenv("FAKE_FDS"))
        RecordDescriptors(fds);
    if (const char* cwdFile = std::getenv("FAKE_CWD")) {
        char directory[4096];
        if (::getcwd(directory, sizeof directory)) {
            const std::string line = std::string(directory) + "\n";
            const int fd = ::open(cwdFile, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
            if (fd >= 0) {
                WriteAll(fd, line.data(), line.size());
                ::close(fd);
            }
        }
    }
    if (const char* environmentFile = std::getenv("FAKE_ENVIRONMENT")) {
        std::string entries;
        for (char** entry = environ; *entry != nullptr; ++entry) {
            entries += *entry;
            entries += '\0';
        }
        WriteWhole(environmentFile, entries);
    }
    if (const char* localeFile = std::getenv("FAKE_LOCALE")) {
        const char* messages =
            std::setlocale(LC_ALL, "") ? std::setlocale(LC_MESSAGES, nullptr) : "C";
        WriteWhole(localeFile, std::string(::nl_langinfo(CODESET)) + " " + messages);
    }
    if (EnvNumber("FAKE_REQUIRE_SIGCHLD_DEFAULT", 0) != 0) {
        struct sigaction current {};
        ::sigaction(SIGCHLD, nullptr, &current);
        if (current.sa_handler == SIG_IGN)
            return 3;
    }

    if (const char* text = std::getenv("FAKE_STDOUT_TEXT"))
        WriteAll(STDOUT_FILENO, text, std::strlen(text));
    WriteBytes(STDOUT_FILENO, EnvNumber("FAKE_STDOUT_BYTES", 0));
    WriteBytes(STDERR_FILENO, EnvNumber("FAKE_STDERR_BYTES", 0));

    const char* output = nullptr;
    const char* pdf = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--output") == 0 && i + 1 < argc)
            output = argv[++i];
        else if (argv[i][0] != '-' && !pdf)
            pdf = argv[i];
        else if (std::strcmp(argv[i], "--") == 0 && i + 1 < argc && !pdf)
            pdf = argv[++i];
    }
    const char* mode = std::getenv("FAKE_OUTPUT");
    const std::string outputMode = mode ? mode : "write";
    if (output && outputMode != "none") {
        const int fd = ::open(output, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd >= 0) {
            if (outputMode == "write") {
                const std::string content = std::string("FAKE-DJVU ") + (pdf ? pdf : "") + "\n";
                WriteAll(fd, content.data(), content.size());
            }
            ::close(fd);
        }
    }

    if (const char* gate = std::getenv("FAKE_GATE")) {
        const std::string started = std::string(gate) + ".started";
        const int marker = ::open(started.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        if (marker >= 0)
            ::close(marker);
        const int fifo = ::open(gate, O_RDONLY | O_CLOEXEC); // waits for the writer
        if (fifo >= 0) {
            char byte;
            while (::read(fifo, &byte, 1) > 0) {
            }
            ::close(fifo);
        }
    }
    const long sleepMs = EnvNumber("FAKE_SLEEP_MS", 0);
    if (sleepMs > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(sleepMs));
    if (const char* last = std::getenv("FAKE_LAST_LINE")) {
        const std::string line = std::string(last) + "\n";
        WriteAll(STDERR_FILENO, line.data(), line.size());
    }
    if (const char* hold = std::getenv("FAKE_GRANDCHILD")) {
        // The process left behind says when it holds the FIFO, and this one waits for that.
        int ready[2];
        if (::pipe2(ready, O_CLOEXEC) != 0)
            return 4;
        if (::fork() == 0) {
            // Until the test lets go of the FIFO; a minute at the most.
            pollfd fifo{::open(hold, O_RDONLY | O_NONBLOCK | O_CLOEXEC), POLLIN, 0};
            ::close(ready[1]);
            char byte;
            while (fifo.fd >= 0 && ::poll(&fifo, 1, 60000) > 0 && !(fifo.revents & POLLHUP) &&
                   ::read(fifo.fd, &byte, 1) != 0) {
            }
            ::_exit(0);
        }
        ::close(ready[1]);
        char byte;
        [[maybe_unused]] const ssize_t none = ::read(ready[0], &byte, 1);
        ::close(ready[0]);
    }
    if (const char* gate = std::getenv("FAKE_GATE")) {
        // Left open: the exit closes it, which tells the reader that this run has ended.
        const std::string ended = std::string(gate) + ".ended";
        [[maybe_unused]] const int endMark =
            ::open(ended.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    }
    const long signal = EnvNumber("FAKE_SIGNAL", 0);
    if (signal > 0) {
        const rlimit noCore{0, 0}; // a crash on purpose leaves no core file behind
        ::setrlimit(RLIMIT_CORE, &noCore);
        std::signal(int(signal), SIG_DFL);
        std::raise(int(signal));
    }
    return int(EnvNumber("FAKE_EXIT", 0));
}
