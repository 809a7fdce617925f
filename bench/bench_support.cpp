#include "bench/bench_support.h"

#include "tests/support/minimal_pdf.h"

#include <QFile>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace bench {

double Median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

TempDir::TempDir(const std::string& parent)
    : dir_(parent.empty() ? QDir::tempPath() + QStringLiteral("/quillmere-bench-XXXXXX")
                          : QFile::decodeName(QByteArray::fromStdString(parent)) +
                                QStringLiteral("/quillmere-bench-XXXXXX")) {
    if (!dir_.isValid())
        Fail("cannot make a temporary directory");
}

std::string TempDir::Dir() const {
    return QFile::encodeName(dir_.path()).toStdString() + "/";
}

std::vector<std::string> WritePdfs(const std::string& directory, int count) {
    const std::string pdf = test_support::MinimalPdf(1);
    std::vector<std::string> paths;
    for (int i = 1; i <= count; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "doc%03d.pdf", i);
        const std::string path = directory + name;
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(pdf.data(), std::streamsize(pdf.size()));
        out.close();
        if (!out)
            Fail("cannot write " + path);
        paths.push_back(path);
    }
    return paths;
}

void Fail(const std::string& message) {
    std::fprintf(stderr, "bench: %s\n", message.c_str());
    std::exit(1);
}

void PrintHeader() {
    PrintRow("Figure", "Median", "Goal", "Met", "Measured side by side");
    PrintRow(std::string(40, '-'), std::string(16, '-'), std::string(10, '-'), "----",
             std::string(20, '-'));
}

void PrintRow(const std::string& figure, const std::string& median, const std::string& goal,
              const std::string& met, const std::string& detail) {
    std::printf("| %-40s | %-16s | %-10s | %-4s | %s |\n", figure.c_str(), median.c_str(),
                goal.c_str(), met.c_str(), detail.c_str());
    std::fflush(stdout);
}

std::string Fixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

} // namespace bench
