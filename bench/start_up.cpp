/*
 * Measures start-up as the time from a program's start to its window being mapped. Each fresh run
 * copies the program, warms up each of three starts once, and then rotates timed rounds of the
 * program and a minimal Qt window with and without a label. It prints per-round ratios for StartUp
 * to gather. StartUp launches repeats.runs fresh processes and reports each run's median ratio
 * against a 1.15 goal.
 */
#include "bench/bench_support.h"
#include "bench/figures.h"
#include "bench/fresh_runs.h"
#include "bench/time_to_map.h"

#include <filesystem>
#include <functional>
#include <thread>

namespace bench {

namespace {
// TimeToMap waits for a window with exactly these titles, so each must match what its program
// sets.
constexpr char kProgramTitle[] = "Quillmere v2.1 By Velnoth";
constexpr char kMinimalTitle[] = "Minimal window";
constexpr double kTimeoutSeconds = 60;
} // namespace

void StartUpRun(const std::string& program, const std::string& minimalWindow, int rounds) {
    // A copy in a directory of its own: no settings file of an earlier run is read.
    const TempDir exeDir;
    const std::string copy = exeDir.Dir() + "quillmere";
    std::error_code error;
    // The error_code overload reports failure instead of throwing; the fresh directory means no
    // earlier file blocks the copy.
    std::filesystem::copy_file(program, copy, error);
    if (error)
        Fail("cannot copy " + program + ": " + error.message());

    XConnection x;
    // TimeToMap's seconds become milliseconds. The 100 ms pause comes after the timing, so it is
    // not counted.
    const auto measure = [&x](const std::vector<std::string>& argv, const char* title) {
        const double ms = TimeToMap(x, argv, title, kTimeoutSeconds) * 1000;
        // The window manager is done with the last window before the next program starts.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        return ms;
    };
    std::vector<double> programMs, textMs, emptyMs;
    const std::vector<std::function<void()>> sides{
        [&] { programMs.push_back(measure({copy}, kProgramTitle)); },
        [&] {
            textMs.push_back(measure({minimalWindow, "--with-text"}, kMinimalTitle));
        },
        [&] { emptyMs.push_back(measure({minimalWindow}, kMinimalTitle)); }};
    // One untimed start of each first: the libraries and fonts reach the cache.
    for (const std::function<void()>& side : sides)
        side();
    // The warm-up starts are dropped, so only the rotated rounds are kept.
    programMs.clear();
    textMs.clear();
    emptyMs.clear();

    Rotated(rounds, sides);
    std::vector<double> ratios, emptyRatios;
    // The loop indexes all three vectors by programMs's rounds, so textMs and emptyMs must hold at
    // least as many.
    for (std::size_t round = 0; round < programMs.size(); ++round) {
        // Each round is compared with itself: a 300 ms program against a 250 ms labelled window
        // gives 1.2.
        ratios.push_back(programMs[round] / textMs[round]);
        emptyRatios.push_back(programMs[round] / emptyMs[round]);
    }
    PrintSamples({{"ratio", ratios},
                  {"empty-ratio", emptyRatios},
                  {"program", programMs},
                  {"text", textMs},
                  {"empty", emptyMs}});
}

void StartUp(Repeats repeats) {
    std::vector<Samples> runs;
    std::vector<double> runRatios;
    for (int run = 0; run < repeats.runs; ++run) {
        runs.push_back(RunFresh({"startup", "--run", std::to_string(repeats.rounds)}));
        // A run's figure is the median of its own rounds' ratios, not the ratio of pooled times.
        runRatios.push_back(Median(runs.back().at("ratio")));
    }
    PrintRunsRow("Start-up to window mapped: program / one-label Qt window (ratio)", runRatios,
                 {2, " x", 1.15},
                 "each run's median of its rounds' ratios; all rounds: program " +
                     Fixed(Median(Pooled(runs, "program")), 0) + " ms vs one-label window " +
                     Fixed(Median(Pooled(runs, "text")), 0) + " ms (medians), round ratios " +
                     Spread(Pooled(runs, "ratio"), 2) + "; empty Qt window " +
                     Fixed(Median(Pooled(runs, "empty")), 0) + " ms (program / empty " +
                     Fixed(Median(Pooled(runs, "empty-ratio")), 2) + " x); " +
                     std::to_string(repeats.runs) + " runs x " + std::to_string(repeats.rounds) +
                     " rounds, Xvfb and openbox");
}

} // namespace bench
