#include "bench/bench_support.h"
#include "bench/figures.h"
#include "bench/time_to_map.h"

#include <filesystem>
#include <thread>

namespace bench {

namespace {
constexpr char kProgramTitle[] = "Quillmere v2.1 By Velnoth";
constexpr char kEmptyTitle[] = "Empty window";
constexpr double kTimeoutSeconds = 60;
} // namespace

void StartUp(const std::string& program, const std::string& emptyWindow, int pairs) {
    // A copy in a directory of its own: no settings file of an earlier run is read.
    const TempDir exeDir;
    const std::string copy = exeDir.Dir() + "quillmere";
    std::error_code error;
    std::filesystem::copy_file(program, copy, error);
    if (error)
        Fail("cannot copy " + program + ": " + error.message());

    XConnection x;
    const std::vector<std::string> programArgv{copy};
    const std::vector<std::string> emptyArgv{emptyWindow};
    const std::vector<std::string> textArgv{emptyWindow, "--with-text"};
    const auto measure = [&x](const std::vector<std::string>& argv, const char* title) {
        const double ms = TimeToMap(x, argv, title, kTimeoutSeconds) * 1000;
        // The window manager is done with the last window before the next program starts.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        return ms;
    };
    measure(programArgv, kProgramTitle);
    measure(emptyArgv, kEmptyTitle);
    measure(textArgv, kEmptyTitle);

    std::vector<double> programMs, emptyMs, textMs, ratios, textRatios;
    for (int round = 0; round < pairs; ++round) {
        programMs.push_back(measure(programArgv, kProgramTitle));
        emptyMs.push_back(measure(emptyArgv, kEmptyTitle));
        textMs.push_back(measure(textArgv, kEmptyTitle));
        ratios.push_back(programMs.back() / emptyMs.back());
        textRatios.push_back(programMs.back() / textMs.back());
    }
    const double ratio = Median(ratios);
    const std::string rounds = std::to_string(pairs) + " rounds";
    PrintRow("Start-up to window mapped (Xvfb)", Fixed(ratio, 2) + " x", "<= 1.3",
             ratio <= 1.3 ? "yes" : "NO",
             "program " + Fixed(Median(programMs), 0) + " ms vs empty Qt window " +
                 Fixed(Median(emptyMs), 0) + " ms, " + rounds);
    PrintRow("Start-up vs a Qt window with text", Fixed(Median(textRatios), 2) + " x", "-", "-",
             "program " + Fixed(Median(programMs), 0) + " ms vs one-label Qt window " +
                 Fixed(Median(textMs), 0) + " ms (fonts loaded), same " + rounds);
}

} // namespace bench
