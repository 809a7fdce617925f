#include "bench/bench_support.h"
#include "bench/converters.h"
#include "bench/figures.h"
#include "bench/program_under_bench.h"

#include <QTimer>
#include <algorithm>
#include <cstdlib>

namespace bench {

namespace {

// One batch of one entry whose converter is silent for 2 s: the largest gap, in milliseconds,
// between two ticks of a 10 ms timer on the GUI thread, from the click to the closing box on
// the screen.
double LargestGap(ProgramUnderBench& program, bool hide) {
    std::vector<Clock::time_point> ticks;
    bool recording = true;
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (recording)
            ticks.push_back(Clock::now());
    });
    timer.start();
    ticks.push_back(Clock::now());
    program.RunBatch(hide, [&] {
        ticks.push_back(Clock::now());
        recording = false;
    });
    timer.stop();
    double largest = 0;
    for (std::size_t i = 1; i < ticks.size(); ++i)
        largest = std::max(
            largest, std::chrono::duration<double, std::milli>(ticks[i] - ticks[i - 1]).count());
    return largest;
}

void PrintGaps(const std::string& mode, const std::vector<double>& gaps) {
    PrintRunsRow("Responsiveness, " + mode + ": largest gap between 10 ms timer ticks", gaps,
                 {1, " ms", 25},
                 "each run is one batch, the click to the closing box on the screen, its "
                 "converter silent 2 s; the runs' largest gaps " +
                     Spread(gaps, 1) + "; " + std::to_string(gaps.size()) + " runs");
}

} // namespace

void Responsiveness(int runs) {
    ResetStandIn();
    ::setenv("FAKE_SLEEP_MS", "2000", 1);
    const TempDir inputs;
    ProgramUnderBench program(StandInConverter());
    program.AddFiles(WritePdfs(inputs.Dir(), 1));

    std::vector<double> hidden, visible;
    Rotated(runs, {[&] { hidden.push_back(LargestGap(program, true)); },
                   [&] { visible.push_back(LargestGap(program, false)); }});
    ResetStandIn();
    PrintGaps("hidden", hidden);
    PrintGaps("visible", visible);
}

} // namespace bench
