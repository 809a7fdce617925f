#include "bench/bench_support.h"
#include "bench/converters.h"
#include "bench/figures.h"
#include "bench/fresh_runs.h"
#include "bench/plain_loop.h"
#include "bench/program_under_bench.h"

namespace bench {

void ConverterRatioRun(const ConverterRatioFigure& figure, int pairs) {
    const TempDir inputs;
    const std::vector<std::string> pdfs =
        WritePdfs(inputs.Dir(), figure.pdfs, figure.minPages, figure.maxPages);
    const std::string converter = SystemPdf2djvu();
    ProgramUnderBench program(converter);
    program.AddFiles(pdfs);
    // The loop's converter writes in a directory of its own, as the program's writes in its
    // scratch directory.
    const TempDir loopDirectory;

    // Each side starts from no outputs: the program's beside the PDFs, the loop's in its
    // directory, removed outside the timing.
    std::vector<double> batch, loop;
    const auto runBatch = [&] {
        batch.push_back(program.RunBatch(figure.hide));
        RemoveOutputs(inputs.Dir(), pdfs);
    };
    const auto runLoop = [&] {
        loop.push_back(RunPlainLoop(converter, loopDirectory.Dir(), pdfs));
        RemoveOutputs(loopDirectory.Dir(), pdfs);
    };
    // One untimed run of each first: the converter's libraries and the files reach the cache.
    runBatch();
    runLoop();
    batch.clear();
    loop.clear();

    Rotated(pairs, {runBatch, runLoop});
    std::vector<double> ratios;
    for (std::size_t pair = 0; pair < batch.size(); ++pair)
        ratios.push_back(batch[pair] / loop[pair]);
    PrintSamples({{"ratio", ratios}, {"batch", batch}, {"loop", loop}});
}

void ConverterRatio(const ConverterRatioFigure& figure, Repeats repeats) {
    std::vector<Samples> runs;
    std::vector<double> runRatios;
    for (int run = 0; run < repeats.runs; ++run) {
        runs.push_back(RunFresh({figure.name, "--run", std::to_string(repeats.rounds)}));
        runRatios.push_back(Median(runs.back().at("ratio")));
    }
    const std::vector<double> ratios = Pooled(runs, "ratio");
    PrintRunsRow(figure.row, runRatios, {3, " x", figure.goal},
                 "each run's median of its pairs' ratios; batch to the closing box " +
                     Fixed(Median(Pooled(runs, "batch")), 3) + " s vs loop " +
                     Fixed(Median(Pooled(runs, "loop")), 3) + " s for " +
                     std::to_string(figure.pdfs) + " PDFs (medians of all pairs); all pairs' " +
                     "ratios " + Spread(ratios, 3) + "; " + std::to_string(repeats.runs) +
                     " runs x " + std::to_string(repeats.rounds) + " pairs");
}

} // namespace bench
