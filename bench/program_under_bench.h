#pragma once

// The program itself, driven in-process: its two windows in a temporary executable's directory,
// files added through the file dialog (its seam, or the real dialog as a user answers it), the
// batch started by clicking "Generate DJVU", and the closing box shown for real and answered
// once it is on the screen.

#include "bench/bench_support.h"
#include "startup/program_windows.h"

#include <functional>
#include <memory>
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

    // Adds the files to the list as the file dialog would return them, through its seam.
    void AddFiles(const std::vector<std::string>& files);

    // Adds the files through the real file dialog, as a user does: the dialog goes to directory,
    // which holds these files and no others, lists them, and opens them all.
    void AddFilesThroughDialog(const std::string& directory, const std::vector<std::string>& files);

    // Runs one batch in the hidden or the visible mode and returns its wall time in seconds, from
    // the click to the closing box on the screen, built and shown for real; it is answered then.
    // onClosingBox runs when the box is on the screen. A batch that leaves a PDF without its
    // DjVu file or shows more than that one box stops the bench.
    double RunBatch(bool hide, const std::function<void()>& onClosingBox = {});

private:
    MainWindow& Main() const { return windows_->Main(); }

    TempDir exeDir_;
    std::unique_ptr<startup::ProgramWindows> windows_;
    std::vector<std::string> files_; // the listed PDFs
};

} // namespace bench
