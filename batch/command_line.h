#pragma once

#include "options/conversion_options.h"

#include <string>
#include <vector>

namespace batch {

// The output's file name for a PDF path: the file-name part with its last four characters,
// whatever they are, replaced by "." and the extension; a name of three characters or fewer
// keeps them all. Characters are those of the UTF-8 name (bytes when it is no valid UTF-8).
std::string MakeOutputName(const std::string& path, const std::string& extension);

// The argument vector that the converter is started with for one PDF:
//   pdf2djvu --output OUTPUT PDF --verbose [--antialias] [--no-metadata] [--no-outline]
//            [--no-hyperlinks] [--no-text] --dpi=RESOLUTION [--pages=FIRST-LAST]
// Each file name is one argument as it stands, so no character of it can change which
// arguments the converter gets.
std::vector<std::string> ConverterArguments(const options::ConversionOptions& values,
                                            const std::string& outputName,
                                            const std::string& pdfPath);

} // namespace batch
