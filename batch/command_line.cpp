/*
 * Builds what the converter is started with for one PDF: the output's file name and the argument
 * vector.
 */
#include "batch/command_line.h"

#include "base/path_parts.h"

#include <QStringDecoder>

namespace batch {

std::string MakeOutputName(const std::string& path, const std::string& extension) {
    std::string name = base::ExtractFileName(path);
    // The name is cut by characters, not bytes, so a multi-byte character among the last four is
    // never split: "x€€€€" becomes "x" and then "x.djvu".
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = utf8.decode(QByteArrayView(name.data(), qsizetype(name.size())));
    if (!utf8.hasError()) {
        std::u32string characters = decoded.toStdU32String();
        if (characters.size() >= 4) {
            characters.resize(characters.size() - 4);
            name = QString::fromStdU32String(characters).toStdString();
        }
    } else if (name.size() >= 4) {
        name.erase(name.size() - 4);
    }
    return name + "." + extension;
}

std::vector<std::string> ConverterArguments(const options::ConversionOptions& values,
                                            const std::string& outputName,
                                            const std::string& pdfPath) {
    // The first element is the name the converter sees as its own in argv[0].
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
    // Example: resolution 300 with pages 3 to 7 selected gives "--dpi=300" and "--pages=3-7".
    arguments.push_back("--dpi=" + std::to_string(values.resolution));
    if (values.selectPages) {
        arguments.push_back("--pages=" + std::to_string(values.firstPage) + "-" +
                            std::to_string(values.lastPage));
    }
    return arguments;
}

} // namespace batch
