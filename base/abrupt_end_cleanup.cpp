#include "base/abrupt_end_cleanup.h"

#include <cstdlib>
#include <utility>
#include <vector>

namespace base {

namespace {

struct Registered {
    std::uint64_t id;
    std::function<void()> action;
};

std::vector<Registered>& Actions() {
    static std::vector<Registered> actions;
    return actions;
}

std::uint64_t nextId = 0;

} // namespace

CleanUpOnAbruptEnd::CleanUpOnAbruptEnd(std::function<void()> action) : id_(nextId++) {
    Actions().push_back({id_, std::move(action)});
}

CleanUpOnAbruptEnd::~CleanUpOnAbruptEnd() {
    std::vector<Registered>& actions = Actions();
    for (auto it = actions.begin(); it != actions.end(); ++it) {
        if (it->id == id_) {
            actions.erase(it);
            return;
        }
    }
}

void CleanUpForAbruptEnd() {
    std::vector<Registered>& actions = Actions();
    while (!actions.empty()) {
        // Taken off the list before it runs, so that it never runs twice, even when an action
        // ends the program again.
        const std::function<void()> action = std::move(actions.back().action);
        actions.pop_back();
        action();
    }
}

void CleanUpAtExit() {
    // The list exists before the exit handler is registered, so that it is destroyed after the
    // handler has run.
    Actions();
    static const bool registered = std::atexit(CleanUpForAbruptEnd) == 0;
    (void)registered;
}

} // namespace base
