#pragma once

#include "base/unique_fd.h"

#include <QSocketNotifier>
#include <csignal>
#include <memory>
#include <vector>

namespace app {

// While it lives, the program cleans up (base/abrupt_end_cleanup.h) before it ends through SIGTERM,
// SIGINT or SIGHUP (and then ends by that signal), and before exit() ends it from inside a handler.
// A signal that was ignored when the program started (nohup) stays ignored. The signal handler only
// writes the signal's number into a pipe; the work is done on the GUI thread, from the event loop.
// Needs the application object.
class AbruptEndHandling {
public:
    AbruptEndHandling();
    ~AbruptEndHandling();
    AbruptEndHandling(const AbruptEndHandling&) = delete;
    AbruptEndHandling& operator=(const AbruptEndHandling&) = delete;

private:
    void EndBySignal();

    base::UniqueFd readEnd_;
    base::UniqueFd writeEnd_;
    std::unique_ptr<QSocketNotifier> notifier_;
    struct Installed {
        int signal;
        struct sigaction previous;
    };
    std::vector<Installed> installed_;
};

} // namespace app
