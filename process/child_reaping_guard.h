#pragma once

#include <csignal>
#include <optional>

namespace process {

// While it lives, the exit status of this process's children can be collected: an ignored
// SIGCHLD (or SA_NOCLDWAIT), which this process may have inherited from whatever started it,
// would make the system reap them at once and lose their status. The disposition found is
// restored when the guard goes.
class ChildReapingGuard {
public:
    ChildReapingGuard();
    ~ChildReapingGuard();
    ChildReapingGuard(const ChildReapingGuard&) = delete;
    ChildReapingGuard& operator=(const ChildReapingGuard&) = delete;

private:
    std::optional<struct sigaction> saved_;
};

} // namespace process
