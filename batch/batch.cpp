#include "batch/batch.h"

#include "batch/command_line.h"
#include "batch/convert_entry.h"

#include <cstring>

namespace batch {

Batch::Batch(const std::string& exeDir, const options::ConversionOptions& values)
    : converterPath_(exeDir + "pdf2djvu"), values_(values) {}

void Batch::Convert(const std::string& pdfPath, bool hide) {
    if (scratch_.Path().empty()) {
        report_.Add(pdfPath, "no directory for the converter's output could be made: " +
                                 std::string(std::strerror(scratch_.Error())));
        return;
    }
    const std::string outputName = MakeOutputName(pdfPath, "djvu");
    report_.Add(pdfPath, ConvertEntry(scratch_.Path(), converterPath_,
                                      ConverterArguments(values_, outputName, pdfPath), pdfPath,
                                      outputName, hide));
}

} // namespace batch
