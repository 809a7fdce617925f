// The bench's driver: one figure per call.
//   quillmere_bench header
//   quillmere_bench hidden-one-page | visible-one-page | visible-multi-page | own-time
//   quillmere_bench responsiveness | startup | memory
//   quillmere_bench copy DIRECTORY
// bench/run.sh calls them all and prints the table. A figure measured in several runs starts
// each run as "quillmere_bench FIGURE --run ..." in a fresh process, which prints its samples.
// With QUILLMERE_BENCH_QUICK set, each figure takes a few runs and rounds only: quick enough to
// try a change, too few to quote.
#include "app/application.h"
#include "bench/bench_support.h"
#include "bench/figures.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

int Usage(const char* self) {
    std::fprintf(stderr,
                 "usage: %s header | hidden-one-page | visible-one-page | visible-multi-page | "
                 "own-time | responsiveness | startup | memory | copy DIRECTORY\n",
                 self);
    return 2;
}

bool Quick() {
    return std::getenv("QUILLMERE_BENCH_QUICK") != nullptr;
}

// The rounds of a figure: full, or few in a quick run.
int Rounds(int full, int quick) {
    return Quick() ? quick : full;
}

bench::Repeats Repeats(bench::Repeats full, bench::Repeats quick) {
    return Quick() ? quick : full;
}

const bench::ConverterRatioFigure kRatioFigures[] = {
    {"hidden-one-page", "Hidden, 10 one-page PDFs: batch / plain loop (ratio of times)", true, 10,
     1, 1, 1.01},
    {"visible-one-page", "Visible, 10 one-page PDFs: batch / plain loop (ratio of times)", false,
     10, 1, 1, 1.05},
    {"visible-multi-page", "Visible, 6 PDFs of 5-10 pages: batch / plain loop (ratio)", false, 6, 5,
     10, 0},
};

// One run of a figure, in a process of its own: "FIGURE --run ROUNDS", or "memory --run MODE
// ENTRIES" (MODE hidden or visible). But for the start-up, which starts programs, it drives the
// program itself, with its application object.
int Run(int argc, char** argv) {
    const std::string figure = argv[1];
    const int rounds = std::atoi(argv[3]);
    if (figure == "startup") {
        bench::StartUpRun(BENCH_QUILLMERE, BENCH_MINIMAL_WINDOW, rounds);
        return 0;
    }
    int appArgc = 1;
    app::Application application(appArgc, argv);
    for (const bench::ConverterRatioFigure& ratio : kRatioFigures) {
        if (figure == ratio.name) {
            bench::ConverterRatioRun(ratio, rounds);
            return 0;
        }
    }
    if (figure == "own-time")
        bench::OwnTimePerPdfRun(rounds);
    else if (figure == "memory" && argc == 5)
        bench::MemoryRun(std::string(argv[3]) == "hidden", std::atoi(argv[4]));
    else
        return Usage(argv[0]);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2)
        return Usage(argv[0]);
    if (argc >= 4 && std::string(argv[2]) == "--run")
        return Run(argc, argv);
    const std::string figure = argv[1];
    if (figure == "header") {
        bench::PrintHeader();
        return 0;
    }
    if (figure == "copy" && argc == 3) {
        bench::CopyThroughput(argv[2], Rounds(5, 2));
        return 0;
    }
    for (const bench::ConverterRatioFigure& ratio : kRatioFigures) {
        if (figure == ratio.name) {
            const bool goal = ratio.goal > 0;
            bench::ConverterRatio(ratio, Repeats({goal ? 3 : 1, 4}, {2, 2}));
            return 0;
        }
    }
    if (figure == "own-time")
        bench::OwnTimePerPdf(Repeats({3, 1}, {2, 1}));
    else if (figure == "startup")
        bench::StartUp(Repeats({3, 8}, {2, 3}));
    else if (figure == "memory")
        bench::Memory(Rounds(2, 1));
    else if (figure == "responsiveness") {
        // Driven in this process: each of its runs is one batch.
        int appArgc = 1;
        app::Application application(appArgc, argv);
        bench::Responsiveness(Rounds(5, 2));
    } else
        return Usage(argv[0]);
    return 0;
}
