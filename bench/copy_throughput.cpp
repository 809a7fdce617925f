#include "bench/bench_support.h"
#include "bench/figures.h"
#include "files/copy_file_keep_date.h"

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace bench {

namespace {

constexpr long long kFileBytes = 200LL * 1000 * 1000;

// Writes the source: bytes of a simple generator, so that nothing along the way can make
// less of it than it is.
void WriteSource(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        Fail("cannot write " + path);
    std::vector<std::uint32_t> block(1 << 18);
    std::uint32_t state = 12345;
    long long left = kFileBytes;
    while (left > 0) {
        for (std::uint32_t& word : block) {
            state = state * 1664525u + 1013904223u;
            word = state;
        }
        const std::size_t size = std::size_t(std::min<long long>(left, block.size() * 4));
        if (::write(fd, block.data(), size) != ssize_t(size))
            Fail("cannot write " + path);
        left -= static_cast<long long>(size);
    }
    ::close(fd);
}

// Flushes the file system, so that no run pays for the writes of the one before it.
void Settle(const std::string& directory) {
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::syncfs(fd);
        ::close(fd);
    }
}

// Runs a tool found on PATH to its end; stops the bench when it fails.
void RunTool(const std::vector<const char*>& argv) {
    std::vector<const char*> terminated = argv;
    terminated.push_back(nullptr);
    pid_t pid = -1;
    if (::posix_spawnp(&pid, argv.front(), nullptr, nullptr, const_cast<char**>(terminated.data()),
                       environ) != 0)
        Fail(std::string("cannot run ") + argv.front());
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        Fail(std::string(argv.front()) + " failed");
}

// cp, and then sync of the copy alone (an fsync): the program's copy, too, is on the disk when
// it is done.
double TimeCpAndSync(const std::string& source, const std::string& target) {
    const Clock::time_point start = Clock::now();
    RunTool({"cp", source.c_str(), target.c_str()});
    RunTool({"sync", target.c_str()});
    return SecondsSince(start);
}

double TimeCopyFileKeepDate(const std::string& source, const std::string& target) {
    const Clock::time_point start = Clock::now();
    const bool copied = files::CopyFileKeepDate(source, target);
    const double seconds = SecondsSince(start);
    if (!copied)
        Fail("CopyFileKeepDate failed");
    return seconds;
}

long long SizeOf(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 ? status.st_size : -1;
}

} // namespace

void CopyThroughput(const std::string& parent, int pairs) {
    const TempDir dir(parent);
    const std::string source = dir.Dir() + "source.bin";
    const std::string byProgram = dir.Dir() + "copied-by-program.bin";
    const std::string byCp = dir.Dir() + "copied-by-cp.bin";
    WriteSource(source);

    // One untimed copy of each first: the source is in the page cache for every timed run.
    TimeCopyFileKeepDate(source, byProgram);
    TimeCpAndSync(source, byCp);

    std::vector<double> program, cp;
    Rotated(pairs, {[&] {
                        ::unlink(byProgram.c_str());
                        Settle(dir.Dir());
                        program.push_back(TimeCopyFileKeepDate(source, byProgram));
                    },
                    [&] {
                        ::unlink(byCp.c_str());
                        Settle(dir.Dir());
                        cp.push_back(TimeCpAndSync(source, byCp));
                    }});
    if (SizeOf(byProgram) != kFileBytes || SizeOf(byCp) != kFileBytes)
        Fail("a copy has the wrong size");
    // Throughput of the program's copy against cp's: the inverse ratio of their times.
    std::vector<double> ratios;
    for (std::size_t pair = 0; pair < program.size(); ++pair)
        ratios.push_back(cp[pair] / program[pair]);
    // The table's goals are upper bounds; this one is a lower bound, so the row tells it itself.
    constexpr double kGoal = 0.8;
    const double median = Median(ratios);
    const double megabytes = double(kFileBytes) / 1e6;
    PrintRow("Copy throughput vs cp + sync (200 MB)", median, {2, " x"},
             "goal >= " + Fixed(kGoal, 1) + " x: " + (median >= kGoal ? "met" : "NOT met") +
                 "; CopyFileKeepDate " + Fixed(megabytes / Median(program), 0) +
                 " MB/s vs cp + sync " + Fixed(megabytes / Median(cp), 0) +
                 " MB/s, both ending on the disk; pair ratios " + Spread(ratios, 2) + "; " +
                 std::to_string(pairs) + " pairs");
}

} // namespace bench
