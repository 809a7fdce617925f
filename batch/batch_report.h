#pragma once

#include "batch/entry_result.h"

#include <string>
#include <vector>

namespace batch {

// Collects what became of each PDF of a batch and words the closing message.
class BatchReport {
public:
    void Add(const std::string& pdfPath, const EntryResult& result);
    // A PDF that was not converted, and why.
    void Add(const std::string& pdfPath, const std::string& whyNotConverted);

    // Whether every PDF got its DjVu file beside it.
    bool AllConverted() const { return failures_.empty() && keptElsewhere_.empty(); }

    // The message that closes the batch: kAllConvertedMessage when every PDF got its DjVu file
    // beside it; otherwise how many were converted, which were not and why, and which DjVu
    // files were made but could not be placed beside their PDF, why, and where they are, so
    // that a failure is never reported as success.
    std::string Text() const;

private:
    int attempted_ = 0;
    int converted_ = 0;
    std::vector<std::string> failures_;
    std::vector<std::string> keptElsewhere_;
};

// Why a PDF was not converted when the user closed its converter's window, which stops it.
inline constexpr const char* kStoppedByClosing =
    "its converter's window was closed, which stopped the converter";

// The closing message of a batch in which every PDF was converted.
inline constexpr const char* kAllConvertedMessage =
    "All Convertions done! The djvu files are in the same directories where the pdf are.";

} // namespace batch
