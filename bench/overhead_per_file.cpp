/*
 * Measures how much longer the program's hidden batch takes than a plain spawn-and-wait loop, per
 * file. It adds 200 PDFs once and warms up with one untimed batch and loop. It then times pairs of
 * batch and loop runs, and prints the median per-entry difference against a 5 ms goal.
 */
#include "bench/bench_support.h"
#include "bench/converters.h"
#include "bench/figures.h"
#include "bench/plain_loop.h"
#include "bench/program_under_bench.h"

namespace bench {

void OverheadPerFile(int pairs) {
    constexpr int kEntries = 200;
    ResetStandIn();
    const TempDir inputs;
    const std::vector<std::string> pdfs = WritePdfs(inputs.Dir(), kEntries);
    ProgramUnderBench program(StandInConverter());
    program.AddFiles(pdfs);

    program.RunBatch(true);
    RunPlainLoop(program.ConverterPath(), program.ExeDir(), pdfs);
    RemoveOutputs(program.ExeDir(), pdfs);

    std::vector<double> batch, loop, perEntryMs;
    for (int pair = 0; pair < pairs; ++pair) {
        batch.push_back(program.RunBatch(true));
        loop.push_back(RunPlainLoop(program.ConverterPath(), program.ExeDir(), pdfs));
        RemoveOutputs(program.ExeDir(), pdfs);
        // Seconds to milliseconds per entry: a 2.4 s batch against a 2.0 s loop gives 0.4 × 1000 /
        // 200 = 2 ms.
        perEntryMs.push_back((batch.back() - loop.back()) * 1000.0 / kEntries);
    }
    const double overhead = Median(perEntryMs);
    PrintRow("Overhead per file (200, hidden)", Fixed(overhead, 2) + " ms", "<= 5 ms",
             overhead <= 5 ? "yes" : "NO",
             "batch " + Fixed(Median(batch), 3) + " s vs spawn+wait loop " +
                 Fixed(Median(loop), 3) + " s, " + std::to_string(pairs) + " pairs");
}

} // namespace bench
