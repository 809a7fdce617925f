#include "batch/batch.h"

#include "base/file_status.h"
#include "base/path_parts.h"
#include "batch/command_line.h"
#include "batch/run_converter.h"
#include "files/copy_file_keep_date.h"

#include <cstring>
#include <unistd.h>

namespace batch {

namespace {

// Where an output waits to be placed: a name that no output takes, since each ends in ".djvu".
constexpr char kWaiting[] = "waiting";

} // namespace

Batch::Batch(const std::string& exeDir, const options::ConversionOptions& values)
    : converterPath_(exeDir + "pdf2djvu"), values_(values) {}

void Batch::Convert(const std::string& pdfPath, bool hide, const app::WindowToAvoid& avoid) {
    if (scratch_.Path().empty()) {
        report_.Add(pdfPath, "no directory for the converter's output could be made: " +
                                 std::string(std::strerror(scratch_.Error())));
        return;
    }
    const std::string outputName = MakeOutputName(pdfPath, "djvu");
    const std::string output = scratch_.Path() + outputName;
    EntryResult result;
    // The previous PDF's DjVu file is placed as soon as this converter runs, so that copying
    // it to the disk costs no time between two conversions.
    result.run = RunConverter(
        converterPath_, ConverterArguments(values_, outputName, pdfPath), scratch_.Path(), hide,
        [this] { PlaceWaitingOutput(); }, avoid);
    PlaceWaitingOutput(); // when this converter could not be started
    if (!result.run.Succeeded()) {
        // What a failed converter wrote is no result.
        ::unlink(output.c_str());
        result.state = EntryResult::State::ConverterFailed;
        report_.Add(pdfPath, result);
    } else if (!base::IsRegularFile(output)) {
        result.state = EntryResult::State::NoOutput;
        report_.Add(pdfPath, result);
    } else {
        // Out of the way of the next PDF's output, which may have the same name.
        const std::string waiting = scratch_.Path() + kWaiting;
        const bool moved = ::rename(output.c_str(), waiting.c_str()) == 0;
        waiting_ = Output{pdfPath, outputName, moved ? waiting : output, result.run};
        if (!moved)
            PlaceWaitingOutput();
    }
}

void Batch::Finish() {
    PlaceWaitingOutput();
}

void Batch::PlaceWaitingOutput() {
    if (!waiting_)
        return;
    const std::string& path = waiting_->path;
    EntryResult result;
    result.run = waiting_->run;
    if (files::CopyFileKeepDate(path, base::ExtractFilePath(waiting_->pdfPath) + waiting_->name,
                                &result.placeError)) {
        result.state = EntryResult::State::Converted;
        ::unlink(path.c_str());
    } else {
        result.state = EntryResult::State::PlaceFailed;
        result.keptAt = files::KeepInTemporaryDirectory(path, waiting_->name, &result.keepError);
    }
    report_.Add(waiting_->pdfPath, result);
    waiting_.reset();
}

} // namespace batch
