#pragma once

// The yardstick for the batch: the converter run directly, once per PDF, with the same
// arguments that the program gives it, by posix_spawn and waitpid and nothing else.

#include <string>
#include <vector>

namespace bench {

// Runs the converter for each PDF in turn in directory (the converter writes its output there),
// with the program's own argument vector for the default options and its output thrown away,
// and returns the wall time in seconds. A run that fails stops the bench.
double RunPlainLoop(const std::string& converter, const std::string& directory,
                    const std::vector<std::string>& pdfs);

// Removes from directory the outputs named after the PDFs: those of RunPlainLoop, or those that
// the program placed beside the PDFs.
void RemoveOutputs(const std::string& directory, const std::vector<std::string>& pdfs);

} // namespace bench
