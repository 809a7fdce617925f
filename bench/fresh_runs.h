#pragma once

// A figure measured in several fresh processes of the bench, each a run of its own: what one
// run of the bench quotes can differ from the next by more than the spread within one run
// (the memory layout, the caches, what else the machine does), so that the goal's figure is
// given across runs. A run prints its samples; the figure reads them back.

#include <map>
#include <string>
#include <vector>

namespace bench {

// Named series of values, e.g. "ratio" with one value for each pair of one run.
using Samples = std::map<std::string, std::vector<double>>;

// In a run: prints the samples on standard output, one line for each name.
void PrintSamples(const Samples& samples);

// Runs the bench's own executable with the arguments in a fresh process and returns the samples
// that it printed; a run that fails stops the bench.
Samples RunFresh(const std::vector<std::string>& arguments);

// The values of one name in each run, one after the other.
std::vector<double> Pooled(const std::vector<Samples>& runs, const std::string& name);

} // namespace bench
