/*
 * Clears an inherited ignore or SA_NOCLDWAIT on SIGCHLD, and remembers the old action only when
 * that change succeeded.
 */
#include "process/child_reaping_guard.h"

namespace process {

ChildReapingGuard::ChildReapingGuard() {
    struct sigaction current {};
    if (::sigaction(SIGCHLD, nullptr, &current) != 0)
        return;
    // With SA_SIGINFO the handler sits in sa_sigaction instead, so sa_handler is compared only
    // without that flag.
    const bool ignored = !(current.sa_flags & SA_SIGINFO) && current.sa_handler == SIG_IGN;
    if (!ignored && !(current.sa_flags & SA_NOCLDWAIT))
        return;
    struct sigaction wanted = current;
    if (ignored)
        wanted.sa_handler = SIG_DFL;
    wanted.sa_flags &= ~SA_NOCLDWAIT;
    if (::sigaction(SIGCHLD, &wanted, nullptr) == 0)
        saved_ = current;
}

ChildReapingGuard::~ChildReapingGuard() {
    if (saved_)
        ::sigaction(SIGCHLD, &*saved_, nullptr);
}

} // namespace process
