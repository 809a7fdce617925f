// Makes a scratch directory, writes its path and a line end to standard output and holds it
// until its standard input ends: a live program of ours, or a killed one, for the tests.
#include "files/scratch_directory.h"

#include <cstdio>
#include <unistd.h>

int main() {
    const files::ScratchDirectory scratch;
    std::printf("%s\n", scratch.Path().c_str());
    std::fflush(stdout);
    char byte;
    while (::read(STDIN_FILENO, &byte, 1) > 0) {
    }
    return 0;
}
