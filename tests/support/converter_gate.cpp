#include "tests/support/converter_gate.h"

#include "base/unique_fd.h"

#include <QtTest>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace test_support {

ConverterGate::ConverterGate(std::function<void(int)> onHeld) : onHeld_(std::move(onHeld)) {
    const std::string directory = QFile::encodeName(dir_.path()).toStdString();
    fifo_ = directory + "/gate";
    started_ = fifo_ + ".started";
    ended_ = fifo_ + ".ended";
    if (::mkfifo(fifo_.c_str(), 0600) != 0 || ::mkfifo(ended_.c_str(), 0600) != 0)
        qFatal("cannot make the converter's gate");
    watcher_.addPath(dir_.path());
    QObject::connect(&watcher_, &QFileSystemWatcher::directoryChanged, [this] { LetGo(); });
    qputenv("FAKE_GATE", QByteArray::fromStdString(fifo_));
}

ConverterGate::~ConverterGate() {
    qunsetenv("FAKE_GATE");
}

void ConverterGate::LetGo() {
    if (::unlink(started_.c_str()) != 0)
        return; // a change of the directory that is no held run
    ++held_;
    released_ = false;
    if (onHeld_)
        onHeld_(held_);
    Release();
}

void ConverterGate::Release() {
    if (released_)
        return;
    released_ = true;
    // Opening the FIFO waits for the converter to open it; closing it ends the converter's wait.
    const int fd = ::open(fifo_.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd >= 0)
        ::close(fd);
}

void ConverterGate::ReleaseAndAwaitEnd() {
    // Open before the converter is let go, so that it finds a reader at its end and holds the
    // FIFO open until it exits: the FIFO hangs up then, as no writer is left.
    const base::UniqueFd ended(::open(ended_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!ended.IsOpen())
        qFatal("cannot wait for the stand-in converter's end");
    Release();
    pollfd hangUp{ended.Get(), POLLIN, 0};
    while (!(hangUp.revents & POLLHUP)) {
        if (::poll(&hangUp, 1, -1) < 0 && errno != EINTR)
            qFatal("cannot wait for the stand-in converter's end");
    }
}

} // namespace test_support
