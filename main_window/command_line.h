#pragma once

#include <string>
#include <vector>

// The output's file name for a PDF path: the file-name part with its last four characters,
// whatever they are, replaced by "." and the extension; a name of three characters or fewer
// keeps them all. Characters are those of the UTF-8 name (bytes when it is no valid UTF-8).
std::string MakeOutputName(const std::string& path, const std::string& extension);

// The conversion options, read from the main window once per batch.
struct ConverterOptions {
    bool antialias = false;
    bool noMetadata = false;
    bool noOutline = false;
    bool noHyperlinks = false;
    bool noText = false;
    int resolution = 300;
    bool selectPages = false;
    int firstPage = 1;
    int lastPage = 1;
};

// The converter's command line for one PDF, made of its twelve pieces. Text() joins them as
// the command line reads; Arguments() is the argument vector the converter is started with.
// Both come from the same pieces, and no character of a file name can change which arguments
// the converter gets: nothing is ever split or parsed again.
class ConverterCommand {
public:
    ConverterCommand(const ConverterOptions& options, const std::string& outputName,
                     const std::string& pdfPath);

    std::string Text() const;
    const std::vector<std::string>& Arguments() const { return arguments_; }

private:
    std::string outputName_;
    std::string pdfPath_;
    std::vector<std::string> optionPieces_; // pieces 6 to 12, each " --..." or empty
    std::vector<std::string> arguments_;
};
