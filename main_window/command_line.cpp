/*
 * Builds the converter's output name and command line. MakeOutputName cuts the file name's last
 * four characters, counted in UTF-8 characters when it decodes and in bytes otherwise, then adds
 * the extension. ConverterCommand fills the argument vector and seven option pieces in step, and
 * Text() appends those pieces to a fixed quoted start.
 */
#include "main_window/command_line.h"

#include "app/path_parts.h"

namespace {

// Byte offsets where each character of a valid UTF-8 text starts; empty when it is not valid.
std::vector<size_t> Utf8CharacterStarts(const std::string& text) {
    std::vector<size_t> starts;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        size_t length = 0;
        // The lead byte sets the length; a continuation byte in lead position, 0xC0, 0xC1 or
        // anything above 0xF4 makes the text invalid.
        if (lead < 0x80)
            length = 1;
        else if ((lead & 0xE0) == 0xC0 && lead >= 0xC2)
            length = 2;
        else if ((lead & 0xF0) == 0xE0)
            length = 3;
        else if ((lead & 0xF8) == 0xF0 && lead <= 0xF4)
            length = 4;
        else
            return {};
        if (i + length > text.size())
            return {};
        for (size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return {};
        starts.push_back(i);
        i += length;
    }
    return starts;
}

} // namespace

std::string MakeOutputName(const std::string& path, const std::string& extension) {
    std::string name = app::ExtractFileName(path);
    const std::vector<size_t> starts = Utf8CharacterStarts(name);
    // An empty name is valid with no starts and takes this branch, giving "." plus the extension.
    if (!starts.empty() || name.empty()) {
        // For "book.pdf" there are eight starts, starts[4] is 4, and erasing from there leaves
        // "book", so extension "djvu" gives "book.djvu".
        if (starts.size() >= 4)
            name.erase(starts[starts.size() - 4]);
    } else if (name.size() >= 4) {
        name.erase(name.size() - 4);
    }
    return name + "." + extension;
}

ConverterCommand::ConverterCommand(const ConverterOptions& options, const std::string& outputName,
                                   const std::string& pdfPath)
    : outputName_(outputName), pdfPath_(pdfPath) {
    arguments_ = {"pdf2djvu", "--output", outputName, pdfPath, "--verbose"};
    const std::pair<bool, const char*> flags[] = {
        {options.antialias, "--antialias"},  {options.noMetadata, "--no-metadata"},
        {options.noOutline, "--no-outline"}, {options.noHyperlinks, "--no-hyperlinks"},
        {options.noText, "--no-text"},
    };
    for (const auto& [chosen, flag] : flags) {
        // An empty piece for an unchosen flag keeps every option at a fixed position among the
        // seven pieces.
        optionPieces_.push_back(chosen ? std::string(" ") + flag : std::string());
        if (chosen)
            arguments_.push_back(flag);
    }
    const std::string dpi = "--dpi=" + std::to_string(options.resolution);
    optionPieces_.push_back(" " + dpi);
    arguments_.push_back(dpi);
    if (options.selectPages) {
        const std::string pages =
            "--pages=" + std::to_string(options.firstPage) + "-" + std::to_string(options.lastPage);
        optionPieces_.push_back(" " + pages);
        arguments_.push_back(pages);
    } else {
        optionPieces_.emplace_back();
    }
}

std::string ConverterCommand::Text() const {
    // Text wraps both names in double quotes, while arguments_ holds them unquoted.
    std::string text = "pdf2djvu --output \"" + outputName_ + "\" \"" + pdfPath_ + "\" --verbose";
    for (const std::string& piece : optionPieces_)
        text += piece;
    return text;
}
