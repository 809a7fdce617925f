#pragma once

#include "app/unique_fd.h"

#include <QSocketNotifier>
#include <csignal>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace app {

// The one list of what must not outlive the program however it ends, short of kill -9. A normal
// end undoes these things through their owners' destructors; an abrupt end runs no destructor,
// so each owner registers here what undoes its thing, for as long as the thing exists: a
// converter still running, a scratch directory. The abrupt ends are the error box's Cancel,
// a signal that ends the program, and exit() called from inside a handler (Qt's answer to a
// lost connection to the X server).
class CleanUpOnAbruptEnd {
public:
    explicit CleanUpOnAbruptEnd(std::function<void()> action);
    ~CleanUpOnAbruptEnd();
    CleanUpOnAbruptEnd(const CleanUpOnAbruptEnd&) = delete;
    CleanUpOnAbruptEnd& operator=(const CleanUpOnAbruptEnd&) = delete;

private:
    std::uint64_t id_;
};

// Runs every action registered, the last registered first, each at most once.
void CleanUpForAbruptEnd();

// While it lives, the program cleans up before it ends through SIGTERM, SIGINT or SIGHUP (and
// then ends by that signal), and before exit() ends it from inside a handler. A signal that
// was ignored when the program started (nohup) stays ignored. The signal handler only writes
// the signal's number into a pipe; the work is done on the GUI thread, from the event loop.
// Needs the application object.
class AbruptEndHandling {
public:
    AbruptEndHandling();
    ~AbruptEndHandling();
    AbruptEndHandling(const AbruptEndHandling&) = delete;
    AbruptEndHandling& operator=(const AbruptEndHandling&) = delete;

private:
    void EndBySignal();

    UniqueFd readEnd_;
    UniqueFd writeEnd_;
    std::unique_ptr<QSocketNotifier> notifier_;
    struct Installed {
        int signal;
        struct sigaction previous;
    };
    std::vector<Installed> installed_;
};

} // namespace app
