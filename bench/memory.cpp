#include "bench/bench_support.h"
#include "bench/converters.h"
#include "bench/figures.h"
#include "bench/fresh_runs.h"
#include "bench/program_under_bench.h"

#include <cstdlib>
#include <fstream>

namespace bench {

namespace {

// Up to this many entries the batch runs the real pdf2djvu. A longer list runs the stand-in,
// which writes what pdf2djvu writes for a one-page PDF and a small DjVu file at once, so that
// 2,000 entries take a minute instead of eight.
constexpr int kRealConverterEntries = 20;
constexpr char kPdf2djvuOutput[] = "doc.pdf:\n- page #1 -> #1\n"
                                   "0.026 bits/pixel; 0.521:1, -92.08% saved, 581 bytes in, "
                                   "1116 bytes out\n";

struct Session {
    bool hide;
    int entries;
};
constexpr Session kSessions[] = {{true, 20}, {false, 20}, {true, 2000}, {false, 2000}};

// The process's own peak resident memory (VmHWM) in MB of 10^6 bytes; its children are not in
// it.
double PeakResidentMB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            return double(std::strtol(line.c_str() + 6, nullptr, 10)) * 1024 / 1e6;
    }
    Fail("no VmHWM in /proc/self/status");
}

std::string Mode(bool hide) {
    return hide ? "hidden" : "visible";
}

} // namespace

void MemoryRun(bool hide, int entries) {
    ResetStandIn();
    const bool real = entries <= kRealConverterEntries;
    if (!real)
        ::setenv("FAKE_STDOUT_TEXT", kPdf2djvuOutput, 1);
    const TempDir inputs;
    const std::vector<std::string> pdfs = WritePdfs(inputs.Dir(), entries);
    ProgramUnderBench program(real ? SystemPdf2djvu() : StandInConverter());
    const double shown = PeakResidentMB();
    program.AddFilesThroughDialog(inputs.Dir(), pdfs);
    const double listed = PeakResidentMB();
    program.RunBatch(hide);
    PrintSamples({{"shown", {shown}}, {"listed", {listed}}, {"peak", {PeakResidentMB()}}});
}

void Memory(int runs) {
    std::vector<std::vector<Samples>> bySession(std::size(kSessions));
    for (int run = 0; run < runs; ++run) {
        for (std::size_t i = 0; i < std::size(kSessions); ++i) {
            const Session& session = kSessions[(std::size_t(run) + i) % std::size(kSessions)];
            bySession[(std::size_t(run) + i) % std::size(kSessions)].push_back(
                RunFresh({"memory", "--run", Mode(session.hide), std::to_string(session.entries)}));
        }
    }
    for (std::size_t i = 0; i < std::size(kSessions); ++i) {
        const Session& session = kSessions[i];
        const std::string entries = session.entries == 2000 ? "2,000" : "20";
        PrintRunsRow(
            "Peak memory of a user's session, " + Mode(session.hide) + ", " + entries + " entries",
            Pooled(bySession[i], "peak"), {1, " MB", 45},
            "VmHWM of the program's own process (converter excluded), each run a fresh "
            "process: window shown, the file dialog used once to add all the entries "
            "(then " +
                Fixed(Median(Pooled(bySession[i], "listed")), 1) + " MB; " +
                Fixed(Median(Pooled(bySession[i], "shown")), 1) +
                " MB before it), one batch through " +
                (session.entries <= kRealConverterEntries ? "pdf2djvu" : "the stand-in converter") +
                "; " + std::to_string(runs) + " runs");
    }
}

} // namespace bench
