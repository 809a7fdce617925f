#include "tests/support/converter_gate.h"

#include <QtTest>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace test_support {

ConverterGate::ConverterGate(std::function<void(int)> onHeld) : onHeld_(std::move(onHeld)) {
    const std::string directory = QFile::encodeName(dir_.path()).toStdString();
    fifo_ = directory + "/gate";
    started_ = fifo_ + ".started";
    ended_ = fifo_ + ".ended";
    if (::mkfifo(fifo_.c_str(), 0600) != 0)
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
    ::unlink(ended_.c_str());
    Release();
    // The converter marks its end a moment before it exits; nothing tells this thread sooner.
    for (int waited = 0; ::access(ended_.c_str(), F_OK) != 0; ++waited) {
        if (waited == 30000)
            qFatal("the stand-in converter did not end");
        ::usleep(1000);
    }
}

} // namespace test_support
