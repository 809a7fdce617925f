#pragma once

// The program itself, driven in-process the way the tests drive it: its two windows in a
// temporary executable's directory, files added through the file dialog's seam, the closing
// box answered through the box seam, and the batch started by clicking "Generate DJVU".

#include "bench/bench_support.h"

#include <functional>
#include <string>
#include <vector>

namespace bench {

class ProgramUnderBench {
public:
    // converter: what the program finds as "pdf2djvu" beside its executable (a link to it).
    explicit ProgramUnderBench(const std::string& converter);
    ~ProgramUnderBench();
    ProgramUnderBench(const ProgramUnderBench&) = delete;
    ProgramUnderBench& operator=(const ProgramUnderBench&) = delete;

    // The executable's directory, with its trailing "/": the converter and its output live there.
    std::string ExeDir() const { return exeDir_.Dir(); }
    std::string ConverterPath() const { return ExeDir() + "pdf2djvu"; }

    // Adds the files to the list as the file dialog would return them.
    void AddFiles(const std::vector<std::string>& files);

    // Runs one batch in the hidden or the visible mode and returns its wall time in seconds,
    // from the click to the end of the handler. onClosingBox runs when the closing box comes.
    // A batch that does not end with the all-converted message stops the bench.
    double RunBatch(bool hide, const std::function<void()>& onClosingBox = {});

private:
    TempDir exeDir_;
};

} // namespace bench
