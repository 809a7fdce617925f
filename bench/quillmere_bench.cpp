// The bench's driver: one figure per call, so that each is measured in a fresh process.
//   quillmere_bench header
//   quillmere_bench batch-overhead | overhead-per-file | responsiveness | memory
//   quillmere_bench copy DIRECTORY
//   quillmere_bench startup QUILLMERE EMPTY_WINDOW
// bench/run.sh calls them all and prints the table.
#include "app/application.h"
#include "bench/bench_support.h"
#include "bench/figures.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

int Usage(const char* self) {
    std::fprintf(stderr,
                 "usage: %s header | batch-overhead | overhead-per-file | responsiveness | "
                 "memory | copy DIRECTORY | startup QUILLMERE EMPTY_WINDOW\n",
                 self);
    return 2;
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
        bench::CopyThroughput(argv[2], 5);
        return 0;
    }
    if (figure == "startup" && argc == 4) {
        bench::StartUp(argv[2], argv[3], 10);
        return 0;
    }

    // The figures below drive the program itself, with its own application object.
    int appArgc = 1;
    app::Application application(appArgc, argv);
    if (figure == "batch-overhead")
        bench::BatchOverhead(9);
    else if (figure == "overhead-per-file")
        bench::OverheadPerFile(5);
    else if (figure == "responsiveness")
        bench::Responsiveness(3);
    else if (figure == "memory")
        bench::Memory(3);
    else if (figure == "memory-once")
        bench::MemoryOnce();
    else
        return Usage(argv[0]);
    return 0;
}
