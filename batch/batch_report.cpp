/*
 * Counts each PDF's outcome and words the reasons: Add sorts an EntryResult into converted, kept
 * elsewhere or failed, WhyNotConverted turns a failure into one phrase, and Text joins the counts
 * and lists into the closing message.
 */
#include "batch/batch_report.h"

#include <cstring>

namespace batch {

namespace {

// Picks the reason in a fixed order of precedence; for Converted, which is no failure, it returns
// an empty string.
std::string WhyNotConverted(const EntryResult& result) {
    const process::RunOutcome& run = result.run;
    switch (result.state) {
    case EntryResult::State::Converted:
        break;
    case EntryResult::State::ConverterFailed:
        if (run.stopped)
            return kStoppedByClosing;
        // Whatever it said last was said before it was stopped, and is not why.
        if (run.ending == process::RunOutcome::Ending::Signalled)
            return "the converter was stopped by signal " + std::to_string(run.code) + ", " +
                   ::strsignal(run.code);
        // The converter's own last line is preferred over the bare exit status below.
        if (!run.lastLine.empty())
            return run.lastLine;
        if (run.ending == process::RunOutcome::Ending::NotStarted)
            return "the converter could not be started: " + run.message;
        if (run.ending == process::RunOutcome::Ending::Unknown)
            return "it is not known how the converter ended";
        return "the converter failed with exit status " + std::to_string(run.code);
    case EntryResult::State::NoOutput:
        return "the converter wrote no DjVu file";
    case EntryResult::State::PlaceFailed:
        return "the DjVu file could not be placed beside the PDF (" +
               std::string(std::strerror(result.placeError)) + "), nor kept elsewhere (" +
               std::strerror(result.keepError) + ")";
    }
    return {};
}

} // namespace

// A DjVu file kept elsewhere still counts as converted, but its entry in keptElsewhere_ keeps
// AllConverted false.
void BatchReport::Add(const std::string& pdfPath, const EntryResult& result) {
    if (result.state == EntryResult::State::Converted) {
        ++attempted_;
        ++converted_;
    } else if (result.state == EntryResult::State::PlaceFailed && !result.keptAt.empty()) {
        ++attempted_;
        ++converted_;
        keptElsewhere_.push_back(pdfPath + ": " + std::strerror(result.placeError) +
                                 "; the DjVu file was kept at " + result.keptAt);
    } else {
        // Every other state goes through the overload below, which counts the PDF as attempted
        // only.
        Add(pdfPath, WhyNotConverted(result));
    }
}

void BatchReport::Add(const std::string& pdfPath, const std::string& whyNotConverted) {
    ++attempted_;
    failures_.push_back(pdfPath + ": " + whyNotConverted);
}

std::string BatchReport::Text() const {
    if (AllConverted())
        return kAllConvertedMessage;
    // Example: one placed, one kept elsewhere and one failed gives "Converted 2 of 3 PDF files.
    // Not converted:", the failure, then the kept-elsewhere heading and its entry, each on its own
    // line.
    std::string text = "Converted " + std::to_string(converted_) + " of " +
                       std::to_string(attempted_) + " PDF files.";
    if (!failures_.empty())
        text += " Not converted:";
    for (const std::string& failure : failures_)
        text += "\n" + failure;
    if (!keptElsewhere_.empty())
        text += "\nConverted, but not placed beside the PDF:";
    for (const std::string& kept : keptElsewhere_)
        text += "\n" + kept;
    return text;
}

} // namespace batch
