#pragma once

#include "app/place_beside.h"
#include "batch/batch_report.h"
#include "files/scratch_directory.h"
#include "options/conversion_options.h"

#include <optional>
#include <string>

namespace batch {

// One run of "Generate DJVU": the options as they were when it began, the converter beside the
// executable, a scratch directory where the converter writes, and the report of each PDF.
class Batch {
public:
    Batch(const std::string& exeDir, const options::ConversionOptions& values);

    // Converts one PDF; hide is taken anew for each, and so is the window that a visible
    // converter's window must leave in sight. The converter writes the DjVu file into the
    // scratch directory, and only that of a converter that ended well is placed beside the
    // PDF, while the next PDF's converter runs, or by Finish.
    void Convert(const std::string& pdfPath, bool hide, const app::WindowToAvoid& avoid = {});

    // Places the last DjVu file; from here on the report tells of every PDF.
    void Finish();

    const BatchReport& Report() const { return report_; }

private:
    // A converter's output, waiting in the scratch directory to be placed beside its PDF.
    struct Output {
        std::string pdfPath;
        std::string name; // the DjVu file's name beside its PDF
        std::string path; // where it waits
        process::RunOutcome run;
    };

    void PlaceWaitingOutput();

    std::string converterPath_;
    options::ConversionOptions values_;
    files::ScratchDirectory scratch_;
    std::optional<Output> waiting_;
    BatchReport report_;
};

} // namespace batch
