// Writes small valid PDFs for the scripts that drive the real program: write_pdf FILE... makes
// each FILE a one-page PDF that pdf2djvu converts for real.
#include "tests/support/minimal_pdf.h"

#include <cstdio>
#include <fstream>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FILE...\n", argv[0]);
        return 2;
    }
    const std::string pdf = test_support::MinimalPdf();
    for (int i = 1; i < argc; ++i) {
        std::ofstream out(argv[i], std::ios::binary | std::ios::trunc);
        out.write(pdf.data(), std::streamsize(pdf.size()));
        out.close();
        if (!out) {
            std::fprintf(stderr, "cannot write %s\n", argv[i]);
            return 1;
        }
    }
    return 0;
}
