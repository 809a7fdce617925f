#include "bench/bench_support.h"
#include "bench/converters.h"
#include "bench/figures.h"
#include "bench/fresh_runs.h"
#include "bench/plain_loop.h"
#include "bench/program_under_bench.h"

#include <cstdlib>
#include <fstream>
#include <unistd.h>

namespace bench {

namespace {

constexpr int kEntries = 100;
// The stand-in stays silent this long in each run. The real converter runs for hundreds of
// milliseconds, and what the program does while it runs (repainting the progress bar, showing
// the output window) is done long before it ends; a stand-in that ended at once would leave
// that work for the gap, which would then hold more than the program's time between two runs.
constexpr char kRunMs[] = "50";

// Reads and removes the stand-in's time file of one batch: the milliseconds from each run's end
// to the next run's start.
std::vector<double> GapsMs(const std::string& path) {
    std::vector<double> gaps;
    std::ifstream times(path);
    std::string label;
    long long ns = 0, lastEnd = -1;
    int runs = 0;
    while (times >> label >> ns) {
        if (label == "start") {
            if (runs > 0 && lastEnd < 0)
                Fail("a run of the stand-in converter did not note its end");
            if (lastEnd >= 0)
                gaps.push_back(double(ns - lastEnd) / 1e6);
            lastEnd = -1;
            ++runs;
        } else {
            lastEnd = ns;
        }
    }
    ::unlink(path.c_str());
    if (runs != kEntries || lastEnd < 0)
        Fail("the stand-in converter noted " + std::to_string(runs) + " runs, not " +
             std::to_string(kEntries));
    return gaps;
}

// One row: each run's figure is the difference of the medians of its pooled gaps.
void PrintOwnTime(const std::string& mode, double goalMs, const std::vector<Samples>& runs,
                  Repeats repeats) {
    std::vector<double> differences;
    for (const Samples& run : runs)
        differences.push_back(Median(run.at(mode + "-program")) - Median(run.at(mode + "-loop")));
    const std::vector<double> program = Pooled(runs, mode + "-program");
    const std::vector<double> loop = Pooled(runs, mode + "-loop");
    PrintRunsRow(
        "Own time per PDF over the plain loop (difference), " + mode, differences,
        {2, " ms", goalMs},
        std::string("each run's median gap from a converter's end to the next one's start in the "
                    "program, less that in a spawn+wait loop; all gaps: program ") +
            Fixed(Median(program), 2) + " ms vs loop " + Fixed(Median(loop), 2) +
            " ms (medians; 90th percentiles " + Fixed(Quantile(program, 0.9), 2) + " and " +
            Fixed(Quantile(loop, 0.9), 2) + " ms); " + std::to_string(repeats.runs) + " runs x " +
            std::to_string(repeats.rounds) + " x " + std::to_string(kEntries) +
            " entries, stand-in converter silent " + kRunMs + " ms");
}

} // namespace

void OwnTimePerPdfRun(int rounds) {
    ResetStandIn();
    const TempDir inputs;
    const std::vector<std::string> pdfs = WritePdfs(inputs.Dir(), kEntries);
    ProgramUnderBench program(StandInConverter());
    program.AddFiles(pdfs);
    const TempDir loopDirectory;
    const TempDir timesDirectory;
    const std::string timesFile = timesDirectory.Dir() + "times";
    ::setenv("FAKE_TIMES", timesFile.c_str(), 1);
    ::setenv("FAKE_SLEEP_MS", kRunMs, 1);

    const auto measure = [&](bool hide, std::vector<double>& programGaps,
                             std::vector<double>& loopGaps) {
        const auto runBatch = [&] {
            program.RunBatch(hide);
            RemoveOutputs(inputs.Dir(), pdfs);
            const std::vector<double> gaps = GapsMs(timesFile);
            programGaps.insert(programGaps.end(), gaps.begin(), gaps.end());
        };
        const auto runLoop = [&] {
            RunPlainLoop(StandInConverter(), loopDirectory.Dir(), pdfs);
            RemoveOutputs(loopDirectory.Dir(), pdfs);
            const std::vector<double> gaps = GapsMs(timesFile);
            loopGaps.insert(loopGaps.end(), gaps.begin(), gaps.end());
        };
        // One untimed run of each first, as for every figure.
        runBatch();
        runLoop();
        programGaps.clear();
        loopGaps.clear();
        Rotated(rounds, {runBatch, runLoop});
    };
    std::vector<double> hiddenProgram, hiddenLoop, visibleProgram, visibleLoop;
    measure(true, hiddenProgram, hiddenLoop);
    measure(false, visibleProgram, visibleLoop);
    ResetStandIn();
    PrintSamples({{"hidden-program", hiddenProgram},
                  {"hidden-loop", hiddenLoop},
                  {"visible-program", visibleProgram},
                  {"visible-loop", visibleLoop}});
}

void OwnTimePerPdf(Repeats repeats) {
    std::vector<Samples> runs;
    for (int run = 0; run < repeats.runs; ++run)
        runs.push_back(RunFresh({"own-time", "--run", std::to_string(repeats.rounds)}));
    PrintOwnTime("hidden", 1.5, runs, repeats);
    PrintOwnTime("visible", 0, runs, repeats);
}

} // namespace bench
