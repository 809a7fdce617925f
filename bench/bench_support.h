#pragma once

// What every figure of the bench shares: a clock, medians, temporary directories, input PDFs
// and the one table that the figures print into.

#include <QTemporaryDir>
#include <chrono>
#include <string>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;

inline double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The median of the values (the mean of the middle two for an even count); 0 for none.
double Median(std::vector<double> values);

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

// Writes count one-page PDFs named doc001.pdf, doc002.pdf... into directory (with its trailing
// "/") and returns their full paths in order.
std::vector<std::string> WritePdfs(const std::string& directory, int count);

// Stops the bench with a message: a figure measured on a run that went wrong means nothing.
[[noreturn]] void Fail(const std::string& message);

// One row of the table: the figure, its median, the goal, whether it is met ("yes", "NO" or
// "-" when there is no goal) and what was measured side by side.
void PrintRow(const std::string& figure, const std::string& median, const std::string& goal,
              const std::string& met, const std::string& detail);
// The table's header, printed once before the first row.
void PrintHeader();

// A number with the given count of decimals.
std::string Fixed(double value, int decimals);

} // namespace bench
