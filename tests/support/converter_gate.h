#pragma once

#include <QFileSystemWatcher>
#include <QTemporaryDir>
#include <functional>
#include <string>

namespace test_support {

// Holds each run of the stand-in converter just before it ends, until the test has done what
// it wants done while a converter runs, then lets it end: no sleep and no timer decides when.
// The converter signals that it is held through a file beside a FIFO, which a file-system
// watcher reports to the event loop; the runner's wait processes that loop. Its end, through a
// second FIFO that it holds open until it exits.
class ConverterGate {
public:
    // onHeld(n) runs while the n-th run (from 1) is held; the run ends when it returns.
    explicit ConverterGate(std::function<void(int run)> onHeld = {});
    ~ConverterGate();
    ConverterGate(const ConverterGate&) = delete;
    ConverterGate& operator=(const ConverterGate&) = delete;

    int Held() const { return held_; }

    // For onHeld: lets the held run go on at once and returns when the converter has exited
    // (blocking, without processing events), so that the handler is still running as it ends.
    void ReleaseAndAwaitEnd();

private:
    void LetGo();
    void Release();

    QTemporaryDir dir_;
    std::string fifo_;
    std::string started_;
    std::string ended_;
    QFileSystemWatcher watcher_;
    std::function<void(int)> onHeld_;
    int held_ = 0;
    bool released_ = false;
};

} // namespace test_support
