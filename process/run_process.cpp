#include "process/run_process.h"
RunOutcome RunProcess(const std::string&, const std::vector<std::string>&, bool) { return {}; }
