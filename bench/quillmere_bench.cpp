// The bench's driver: one figure per call, so that each is measured in a fresh process.
//   quillmere_bench header
//   quillmere_bench hidden-one-page | visible-one-page | visible-multi-page | own-time
//   quillmere_bench responsiveness | startup | memory
//   quillmere_bench copy DIRECTORY
// bench/run.sh calls them all and prints the table. With QUILLMERE_BENCH_QUICK set, each figure
// takes a few rounds only: quick enough to try a change, too few to quote.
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

// The rounds of a figure: full, or few in a quick run.
int Rounds(int full, int quick) {
    return std::getenv("QUILLMERE_BENCH_QUICK") ? quick : full;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2)
        return Usage(argv[0]);
    const std::string figure = argv[1];
    if (figure == "header") {
        bench::PrintHeader();
        return 0;
    }
    if (figure == "copy" && argc == 3) {
        bench::CopyThroughput(argv[2], Rounds(5, 2));
        return 0;
    }
    if (figure == "startup") {
        bench::StartUp(BENCH_QUILLMERE, BENCH_MINIMAL_WINDOW, Rounds(20, 3));
        return 0;
    }

    // The figures below drive the program itself, with its own application object.
    int appArgc = 1;
    app::Application application(appArgc, argv);
    const int pairs = Rounds(20, 3);
    if (figure == "hidden-one-page")
        bench::ConverterRatio({"Hidden, one-page PDFs / plain loop", true, 10, 1, 1, 1.01}, pairs);
    else if (figure == "visible-one-page")
        bench::ConverterRatio({"Visible, one-page PDFs / plain loop", false, 10, 1, 1, 1.05},
                              pairs);
    else if (figure == "visible-multi-page")
        bench::ConverterRatio({"Visible, 5-10 pages / plain loop", false, 6, 5, 10, 0}, pairs);
    else if (figure == "own-time")
        bench::OwnTimePerPdf(Rounds(5, 2));
    else if (figure == "responsiveness")
        bench::Responsiveness(Rounds(5, 2));
    else if (figure == "memory")
        bench::Memory(Rounds(3, 1));
    else if (figure == "memory-once")
        bench::MemoryOnce();
    else
        return Usage(argv[0]);
    return 0;
}
