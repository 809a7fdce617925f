/*
 * Lets a figure be measured across fresh processes. A child run prints each named series as one
 * line that begins with a mark. The parent starts the bench's own executable through the shell,
 * reads those lines back into a map, and pools one name's values across runs. Lines without the
 * mark, such as the program's own output, are passed over.
 */
#include "bench/fresh_runs.h"

#include "bench/bench_support.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <unistd.h>

namespace bench {

namespace {

// Marks the lines of samples among whatever else a run prints.
constexpr char kMark[] = "samples";

std::string SelfPath() {
    char path[4096];
    // readlink writes no terminating null, so the size it returns bounds the string.
    const ssize_t size = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (size <= 0)
        Fail("cannot find the bench's own executable");
    return std::string(path, std::size_t(size));
}

// The text in single quotes for the shell, a quote inside it closed and reopened around it.
std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    // A quote inside is closed, escaped and reopened, so it's becomes 'it'\''s'.
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

} // namespace

void PrintSamples(const Samples& samples) {
    for (const auto& [name, values] : samples) {
        std::printf("%s %s", kMark, name.c_str());
        for (double value : values)
            std::printf(" %.9g", value);
        std::printf("\n");
    }
    // The flush ensures the samples reach the pipe even when stdout is buffered.
    std::fflush(stdout);
}

Samples RunFresh(const std::vector<std::string>& arguments) {
    std::string command = Quoted(SelfPath());
    for (const std::string& argument : arguments)
        command += " " + Quoted(argument);
    FILE* child = ::popen(command.c_str(), "r");
    if (!child)
        Fail("cannot start " + command);
    Samples samples;
    char* line = nullptr;
    std::size_t capacity = 0;
    while (::getline(&line, &capacity, child) > 0) {
        std::istringstream fields(line);
        std::string mark, name;
        if (!(fields >> mark >> name) || mark != kMark)
            continue;
        // A name printed twice has its values appended to the same series.
        std::vector<double>& values = samples[name];
        double value = 0;
        while (fields >> value)
            values.push_back(value);
    }
    std::free(line);
    // A nonzero status from pclose, or a run that printed no marked line, stops the bench.
    if (::pclose(child) != 0 || samples.empty())
        Fail("a run of the bench failed: " + command);
    return samples;
}

std::vector<double> Pooled(const std::vector<Samples>& runs, const std::string& name) {
    std::vector<double> pooled;
    for (const Samples& run : runs) {
        const auto found = run.find(name);
        if (found == run.end())
            Fail("a run of the bench gave no samples named " + name);
        pooled.insert(pooled.end(), found->second.begin(), found->second.end());
    }
    return pooled;
}

} // namespace bench
