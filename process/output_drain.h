#pragma once

#include "app/unique_fd.h"
#include "process/last_line.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace process {

// Reads the converter's output from the read end of its pipe as it is written, keeps its last
// line and hands every piece to a sink (none: the output is thrown away). Owning the read end,
// it closes it when the pipe ends and, at the latest, when it goes.
class OutputDrain {
public:
    using Sink = std::function<void(std::string_view)>;

    // readEnd must be non-blocking.
    OutputDrain(app::UniqueFd readEnd, Sink sink);

    // Waits up to timeoutMs for output and reads one piece of it; also wakes when wakeFd
    // (if not -1) becomes readable. Once the pipe has ended, it only waits.
    void WaitAndRead(int timeoutMs, int wakeFd = -1);

    // Reads what is already in the pipe, without waiting: after the converter has ended,
    // whatever a process that outlives it may still write is left behind.
    void ReadRest();

    std::string LastLineText() const { return lastLine_.Text(); }

private:
    // Reads once; true when it got bytes.
    bool ReadPiece();

    app::UniqueFd readEnd_;
    Sink sink_;
    LastLine lastLine_;
    std::vector<char> buffer_;
};

} // namespace process
