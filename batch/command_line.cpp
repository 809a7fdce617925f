#include "batch/command_line.h"

#include "app/path_parts.h"

namespace batch {

namespace {

// Byte offsets where each character of a valid UTF-8 text starts; empty when it is not valid.
std::vector<size_t> Utf8CharacterStarts(const std::string& text) {
    std::vector<size_t> starts;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        size_t length = 0;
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
    if (!starts.empty() || name.empty()) {
        if (starts.size() >= 4)
            name.erase(starts[starts.size() - 4]);
    } else if (name.size() >= 4) {
        name.erase(name.size() - 4);
    }
    return name + "." + extension;
}

std::vector<std::string> ConverterArguments(const options::ConversionOptions& values,
                                            const std::string& outputName,
                                            const std::string& pdfPath) {
    std::vector<std::string> arguments = {"pdf2djvu", "--output", outputName, pdfPath, "--verbose"};
    const std::pair<bool, const char*> flags[] = {
        {values.antialias, "--antialias"},  {values.noMetadata, "--no-metadata"},
        {values.noOutline, "--no-outline"}, {values.noHyperlinks, "--no-hyperlinks"},
        {values.noText, "--no-text"},
    };
    for (const auto& [chosen, flag] : flags) {
        if (chosen)
            arguments.push_back(flag);
    }
    arguments.push_back("--dpi=" + std::to_string(values.resolution));
    if (values.selectPages) {
        arguments.push_back("--pages=" + std::to_string(values.firstPage) + "-" +
                            std::to_string(values.lastPage));
    }
    return arguments;
}

} // namespace batch
