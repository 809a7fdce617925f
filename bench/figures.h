#pragma once

// The figures of the bench. Each measures the program and its yardstick side by side in one
// run, alternating which side goes first, and prints rows of the table with the medians.

#include <string>

namespace bench {

// A batch through the real pdf2djvu against a plain loop of pdf2djvu with the same argument
// vectors: the median of the pairs' ratios of wall times.
struct ConverterRatioFigure {
    std::string row; // the row's name in the table
    bool hide;       // the program's "Hide output"
    int pdfs;        // PDFs in a batch
    int minPages;    // their page counts, from minPages to maxPages
    int maxPages;
    double goal; // the highest ratio that meets the goal; 0 for none
};
void ConverterRatio(const ConverterRatioFigure& figure, int pairs);

// The program's own time per PDF: with the stand-in converter noting when each run starts and
// ends, the median time from one run's end to the next one's start in the program, less that
// in a plain posix_spawn+waitpid loop; in the hidden and in the visible mode.
void OwnTimePerPdf(int rounds);

// The largest gap between two ticks of a 10 ms timer on the GUI thread while a converter is
// silent for 2 s, in the hidden and in the visible mode.
void Responsiveness(int runs);

// Peak resident memory of the program's own process through a batch of 20 PDFs, each run in
// a fresh process: Memory starts them, MemoryOnce is one of them.
void Memory(int runs);
void MemoryOnce();

// CopyFileKeepDate on a 200 MB file against cp and an fsync of the copy (sync FILE), on the same
// file system (inside parent).
void CopyThroughput(const std::string& parent, int pairs);

// Time from the process's start to its main window mapped on the display: the program against
// a minimal Qt program whose window holds one line of text, and against its empty window.
void StartUp(const std::string& program, const std::string& minimalWindow, int rounds);

} // namespace bench
