/*
 * Helpers for the benchmarks: interpolated quantiles of timings, rotation of the sides being
 * compared, temporary directories and PDF files to convert, and rows of a table printed to stdout.
 */
#include "bench/bench_support.h"

#include "tests/support/minimal_pdf.h"

#include <QFile>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace bench {

double Quantile(std::vector<double> values, double q) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const double position = q * double(values.size() - 1);
    const std::size_t below = std::size_t(position);
    // A q of 1 lands on the last element, which has no neighbour above it.
    if (below + 1 >= values.size())
        return values.back();
    return values[below] + (position - double(below)) * (values[below + 1] - values[below]);
}

std::string Spread(const std::vector<double>& values, int decimals) {
    return Fixed(Quantile(values, 0), decimals) + " to " + Fixed(Quantile(values, 1), decimals) +
           ", middle half " + Fixed(Quantile(values, 0.25), decimals) + " to " +
           Fixed(Quantile(values, 0.75), decimals);
}

// Each round starts one side later, so no side always runs first: with sides A and B, round 0 runs
// A then B, and round 1 runs B then A.
void Rotated(int rounds, const std::vector<std::function<void()>>& sides) {
    for (int round = 0; round < rounds; ++round) {
        for (std::size_t i = 0; i < sides.size(); ++i)
            sides[(std::size_t(round) + i) % sides.size()]();
    }
}

TempDir::TempDir(const std::string& parent)
    : dir_(parent.empty() ? QDir::tempPath() + QStringLiteral("/quillmere-bench-XXXXXX")
                          : QFile::decodeName(QByteArray::fromStdString(parent)) +
                                QStringLiteral("/quillmere-bench-XXXXXX")) {
    if (!dir_.isValid())
        Fail("cannot make a temporary directory");
}

std::string TempDir::Dir() const {
    // Ends in "/" so that callers can append a file name directly, as WritePdfs does.
    return QFile::encodeName(dir_.path()).toStdString() + "/";
}

std::vector<std::string> WritePdfs(const std::string& directory, int count, int minPages,
                                   int maxPages) {
    std::vector<std::string> paths;
    for (int i = 1; i <= count; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "doc%03d.pdf", i);
        const std::string path = directory + name;
        const std::string pdf =
            test_support::MinimalPdf(minPages + (i - 1) % (maxPages - minPages + 1));
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(pdf.data(), std::streamsize(pdf.size()));
        out.close();
        // Checked after close, so that a failed final write is reported too.
        if (!out)
            Fail("cannot write " + path);
        paths.push_back(path);
    }
    return paths;
}

// Exits with status 1 and does not return, so callers need no error path after it.
void Fail(const std::string& message) {
    std::fprintf(stderr, "bench: %s\n", message.c_str());
    std::exit(1);
}

namespace {

void PrintCells(const std::string& figure, const std::string& value, const std::string& runs,
                const std::string& goal, const std::string& met, const std::string& detail) {
    // Widths are minimums: a longer cell is not cut and widens its row.
    std::printf("| %-62s | %-10s | %-16s | %-10s | %-11s | %s |\n", figure.c_str(), value.c_str(),
                runs.c_str(), goal.c_str(), met.c_str(), detail.c_str());
    std::fflush(stdout);
}

// Example: goal 1.5 with unit "s" gives "<= 1.5s".
std::string Goal(const Measure& measure) {
    if (measure.goal <= 0)
        return "-";
    char limit[32];
    std::snprintf(limit, sizeof limit, "<= %g", measure.goal);
    return limit + measure.unit;
}

bool Meets(double value, const Measure& measure) {
    return value <= measure.goal;
}

} // namespace

void PrintHeader() {
    PrintCells("Figure (what the number is)", "Median", "Runs: low - high", "Goal", "Met",
               "Measured side by side");
    PrintCells(std::string(62, '-'), std::string(10, '-'), std::string(16, '-'),
               std::string(10, '-'), std::string(11, '-'), std::string(20, '-'));
}

void PrintRow(const std::string& figure, double median, const Measure& measure,
              const std::string& detail) {
    // A goal of zero or less means no goal, shown as "-".
    const std::string met = measure.goal > 0 ? (Meets(median, measure) ? "yes" : "NO") : "-";
    PrintCells(figure, Fixed(median, measure.decimals) + measure.unit, "one run", Goal(measure),
               met, detail);
}

void PrintRunsRow(const std::string& figure, const std::vector<double>& runs,
                  const Measure& measure, const std::string& detail) {
    const double median = Median(runs);
    std::string met = "-";
    if (measure.goal > 0) {
        const auto metIn = std::count_if(runs.begin(), runs.end(),
                                         [&](double run) { return Meets(run, measure); });
        // Example: "yes, 7/10" means the median meets the goal and 7 of the 10 runs do.
        met = std::string(Meets(median, measure) ? "yes" : "NO") + ", " + std::to_string(metIn) +
              "/" + std::to_string(runs.size());
    }
    PrintCells(figure, Fixed(median, measure.decimals) + measure.unit,
               Fixed(Quantile(runs, 0), measure.decimals) + " - " +
                   Fixed(Quantile(runs, 1), measure.decimals) + " (" + std::to_string(runs.size()) +
                   ")",
               Goal(measure), met, detail);
}

std::string Fixed(double value, int decimals) {
    char text[64];
    // Rounds to the given decimals: Fixed(1.23456, 3) gives "1.235".
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

} // namespace bench
