#pragma once

// The figures of the bench. Each measures the program and its yardstick side by side in one
// run, alternating A B A B, and prints one row of the table with the median.

#include <string>

namespace bench {

// The batch of 20 one-page PDFs through pdf2djvu, hidden, against a plain loop of pdf2djvu.
void BatchOverhead(int pairs);

// A batch of 200 entries with the stand-in converter, hidden, against a plain
// posix_spawn+waitpid loop of it: milliseconds that the program adds per entry.
void OverheadPerFile(int pairs);

// The largest gap between two ticks of a 10 ms timer on the GUI thread while a converter is
// silent for 2 s, in the hidden and in the visible mode.
void Responsiveness(int runs);

// Peak resident memory of the program's own process through the batch of 20 PDFs, each run in
// a fresh process: Memory starts them, MemoryOnce is one of them.
void Memory(int runs);
void MemoryOnce();

// CopyFileKeepDate on a 200 MB file against cp on the same file system (inside parent).
void CopyThroughput(const std::string& parent, int pairs);

// Time from the process's start to its main window mapped on the display, the program against
// a minimal Qt program that shows one empty window.
void StartUp(const std::string& program, const std::string& emptyWindow, int pairs);

} // namespace bench
