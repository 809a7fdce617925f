#pragma once

// What every figure of the bench shares: a clock, medians, temporary directories, input PDFs
// and the one table that the figures print into.

#include <QTemporaryDir>
#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;

inline double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The value below which the share q (0 to 1) of the values lies, interpolated between the two
// nearest values; 0 for none.
double Quantile(std::vector<double> values, double q);

// The median of the values (the mean of the middle two for an even count); 0 for none.
inline double Median(std::vector<double> values) {
    return Quantile(std::move(values), 0.5);
}

// How widely the values spread: "LOWEST to HIGHEST, middle half Q1 to Q3".
std::string Spread(const std::vector<double>& values, int decimals);

// Runs the sides in turn, rounds times, each round beginning with the next side (A B, B A, ...
// for two), so that neither side always runs on what the other left behind.
void Rotated(int rounds, const std::vector<std::function<void()>>& sides);

// A directory that is removed with everything in it when the object goes.
class TempDir {
public:
    // Made inside parent, or in the system's temporary directory when parent is empty.
    explicit TempDir(const std::string& parent = {});
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // The directory with its trailing "/".
    std::string Dir() const;

private:
    QTemporaryDir dir_;
};

// Writes count PDFs named doc001.pdf, doc002.pdf... into directory (with its trailing "/") and
// returns their full paths in order. Their page counts run from minPages to maxPages and round
// again: 5, 6, 7, 5, 6... for 5 to 7.
std::vector<std::string> WritePdfs(const std::string& directory, int count, int minPages = 1,
                                   int maxPages = 1);

// Stops the bench with a message: a figure measured on a run that went wrong means nothing.
[[noreturn]] void Fail(const std::string& message);

// What a row's median is: its count of decimals, its unit (" x", " ms", " MB") and its goal,
// the highest median that meets it (0: no goal).
struct Measure {
    int decimals;
    std::string unit;
    double goal = 0;
};

// One row of the table for a figure measured in one run: its median, the goal and whether it
// is met ("yes", "NO", or "-" when there is no goal), and what was measured side by side.
void PrintRow(const std::string& figure, double median, const Measure& measure,
              const std::string& detail);

// One row for a figure measured in several runs, each giving one value of it: the median of
// the runs' values, their lowest and highest, whether the median meets the goal and in how many
// runs it was met, and what was measured side by side.
void PrintRunsRow(const std::string& figure, const std::vector<double>& runs,
                  const Measure& measure, const std::string& detail);

// The table's header, printed once before the first row.
void PrintHeader();

// A number with the given count of decimals.
std::string Fixed(double value, int decimals);

} // namespace bench
