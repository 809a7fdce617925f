/*
 * Measures how much slower the program's batch is than a plain loop running the same converter
 * over the same 20 PDFs, as the median ratio of their times.
 */
#include "bench/bench_support.h"
#include "bench/converters.h"
#include "bench/figures.h"
#include "bench/plain_loop.h"
#include "bench/program_under_bench.h"

#include <algorithm>

namespace bench {

void BatchOverhead(int pairs) {
    constexpr int kPdfs = 20;
    const TempDir inputs;
    const std::vector<std::string> pdfs = WritePdfs(inputs.Dir(), kPdfs);
    ProgramUnderBench program(SystemPdf2djvu());
    program.AddFiles(pdfs);

    // One untimed run of each first: the converter's libraries and the files reach the cache.
    program.RunBatch(true);
    RunPlainLoop(program.ConverterPath(), program.ExeDir(), pdfs);
    RemoveOutputs(program.ExeDir(), pdfs);

    std::vector<double> batch, loop, ratios;
    // Batch and loop alternate within each pair, so that a slow spell of the machine falls on both
    // sides of a ratio.
    for (int pair = 0; pair < pairs; ++pair) {
        batch.push_back(program.RunBatch(true));
        loop.push_back(RunPlainLoop(program.ConverterPath(), program.ExeDir(), pdfs));
        RemoveOutputs(program.ExeDir(), pdfs);
        ratios.push_back(batch.back() / loop.back());
    }
    const double ratio = Median(ratios);
    const auto [lowest, highest] = std::minmax_element(ratios.begin(), ratios.end());
    // Example: a batch of 10.2 s against a loop of 10.0 s gives 1.020, which still meets the goal.
    PrintRow("Batch overhead (20 PDFs, pdf2djvu)", Fixed(ratio, 3) + " x", "<= 1.02",
             ratio <= 1.02 ? "yes" : "NO",
             "batch " + Fixed(Median(batch), 3) + " s vs loop " + Fixed(Median(loop), 3) +
                 " s; pair ratios " + Fixed(*lowest, 3) + " to " + Fixed(*highest, 3) + ", " +
                 std::to_string(pairs) + " pairs");
}

} // namespace bench
