#include "bench/bench_support.h"
#include "bench/converters.h"
#include "bench/figures.h"
#include "bench/program_under_bench.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <sys/resource.h>
#include <unistd.h>

namespace bench {

namespace {

// The process's own peak resident memory (VmHWM) in KiB; its children are not in it.
long PeakResidentKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    Fail("no VmHWM in /proc/self/status");
}

double Megabytes(long kib) {
    return double(kib) * 1024 / 1e6;
}

std::string SelfPath() {
    char path[4096];
    const ssize_t size = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (size <= 0)
        Fail("cannot find the bench's own executable");
    return std::string(path, std::size_t(size));
}

} // namespace

void MemoryOnce() {
    const TempDir inputs;
    const std::vector<std::string> pdfs = WritePdfs(inputs.Dir(), 20);
    ProgramUnderBench program(SystemPdf2djvu());
    program.AddFiles(pdfs);
    const long before = PeakResidentKiB();
    program.RunBatch(true);
    const long peak = PeakResidentKiB();
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    std::printf("%ld %ld %ld\n", peak, before, long(usage.ru_maxrss));
}

void Memory(int runs) {
    const std::string command = SelfPath() + " memory-once";
    std::vector<double> peaks, befores;
    for (int run = 0; run < runs; ++run) {
        FILE* child = ::popen(command.c_str(), "r");
        if (!child)
            Fail("cannot start " + command);
        long peak = 0, before = 0, maxrss = 0;
        const int read = std::fscanf(child, "%ld %ld %ld", &peak, &before, &maxrss);
        if (::pclose(child) != 0 || read != 3)
            Fail("the memory run failed");
        peaks.push_back(Megabytes(peak));
        befores.push_back(Megabytes(before));
    }
    PrintRow("Peak memory (batch of 20, own process)", Median(peaks), {1, " MB", 45},
             "VmHWM of the program's process, converter excluded; " + Fixed(Median(befores), 1) +
                 " MB before the batch; " + std::to_string(runs) + " processes");
}

} // namespace bench
