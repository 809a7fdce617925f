#pragma once

// The figures of the bench. Each measures the program and its yardstick side by side, alternating
// which side goes first. A figure with a goal is measured in several runs, each in a fresh
// process of the bench (its "--run" form), and its row gives the median of the runs' values and
// their spread; the run prints its samples (fresh_runs.h).

#include <string>

namespace bench {

// How often a figure is measured: runs in fresh processes, and rounds (pairs of the program and
// its yardstick, or batches) within each run.
struct Repeats {
    int runs;
    int rounds;
};

// A batch through the real pdf2djvu, timed from the click to the closing box on the screen,
// against a plain loop of pdf2djvu with the same argument vectors: each run's figure is the
// median of its pairs' ratios of wall times.
struct ConverterRatioFigure {
    std::string name; // its name on the command line
    std::string row;  // its row in the table
    bool hide;        // the program's "Hide output"
    int pdfs;         // PDFs in a batch
    int minPages;     // their page counts, from minPages to maxPages
    int maxPages;
    double goal; // the highest ratio that meets the goal; 0 for none
};
void ConverterRatio(const ConverterRatioFigure& figure, Repeats repeats);
void ConverterRatioRun(const ConverterRatioFigure& figure, int pairs);

// The program's own time per PDF: with the stand-in converter noting when each run starts and
// ends, the median time from one run's end to the next one's start in the program, less that
// in a plain posix_spawn+waitpid loop; in the hidden and in the visible mode.
void OwnTimePerPdf(Repeats repeats);
void OwnTimePerPdfRun(int rounds);

// The largest gap between two ticks of a 10 ms timer on the GUI thread from the click to the
// closing box on the screen, while a converter is silent for 2 s, in the hidden and in the
// visible mode; each batch is a run.
void Responsiveness(int runs);

// The peak resident memory of the program's own process in a user's session: the file dialog
// used once to add all the entries, then one batch, in the hidden and in the visible mode, with
// 20 and with 2,000 entries; each run is a fresh process.
void Memory(int runs);
void MemoryRun(bool hide, int entries);

// CopyFileKeepDate on a 200 MB file against cp and an fsync of the copy (sync FILE), on the same
// file system (inside parent).
void CopyThroughput(const std::string& parent, int pairs);

// Time from the process's start to its main window mapped on the display: the program against
// a minimal Qt program whose window holds one line of text, and against its empty window.
void StartUp(Repeats repeats);
void StartUpRun(const std::string& program, const std::string& minimalWindow, int rounds);

} // namespace bench
