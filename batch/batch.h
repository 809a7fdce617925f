#pragma once

#include "batch/batch_report.h"
#include "files/scratch_directory.h"
#include "options/conversion_options.h"

#include <string>

namespace batch {

// One run of "Generate DJVU": the options as they were when it began, the converter beside the
// executable, a scratch directory for the converter's output, and the report of each PDF.
class Batch {
public:
    Batch(const std::string& exeDir, const options::ConversionOptions& values);

    // Converts one PDF and notes what became of it. hide is taken anew for each PDF.
    void Convert(const std::string& pdfPath, bool hide);

    const BatchReport& Report() const { return report_; }

private:
    std::string converterPath_;
    options::ConversionOptions values_;
    files::ScratchDirectory scratch_;
    BatchReport report_;
};

} // namespace batch
