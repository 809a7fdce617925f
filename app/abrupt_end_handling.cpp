#include "app/abrupt_end_handling.h"

#include "base/abrupt_end_cleanup.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace app {

namespace {

// Where the signal handler writes; -1 when no handling is installed.
volatile std::sig_atomic_t signalPipe = -1;

void OnSignal(int signal) {
    const int savedErrno = errno;
    const unsigned char number = static_cast<unsigned char>(signal);
    if (signalPipe >= 0) [[maybe_unused]]
        const ssize_t written = ::write(signalPipe, &number, 1);
    errno = savedErrno;
}

} // namespace

AbruptEndHandling::AbruptEndHandling() {
    base::CleanUpAtExit();

    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    readEnd_.Reset(ends[0]);
    writeEnd_.Reset(ends[1]);
    notifier_ = std::make_unique<QSocketNotifier>(readEnd_.Get(), QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { EndBySignal(); });
    signalPipe = writeEnd_.Get();

    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        struct sigaction current {};
        if (::sigaction(signal, nullptr, &current) != 0 || current.sa_handler == SIG_IGN)
            continue;
        struct sigaction handling {};
        handling.sa_handler = OnSignal;
        sigemptyset(&handling.sa_mask);
        handling.sa_flags = SA_RESTART;
        Installed installed{signal, {}};
        if (::sigaction(signal, &handling, &installed.previous) == 0)
            installed_.push_back(installed);
    }
}

AbruptEndHandling::~AbruptEndHandling() {
    for (const Installed& installed : installed_)
        ::sigaction(installed.signal, &installed.previous, nullptr);
    signalPipe = -1;
}

void AbruptEndHandling::EndBySignal() {
    unsigned char number = 0;
    if (::read(readEnd_.Get(), &number, 1) != 1)
        return;
    base::CleanUpForAbruptEnd();
    // Ended by the signal itself, as it would have been without this handling, so that whoever
    // started the program learns how it ended.
    ::signal(number, SIG_DFL);
    ::raise(number);
    std::_Exit(128 + number); // only when the signal is blocked
}

} // namespace app
