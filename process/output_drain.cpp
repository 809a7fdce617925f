#include "process/output_drain.h"

#include <cerrno>
#include <poll.h>
#include <unistd.h>

namespace process {

namespace {
constexpr std::size_t kPieceSize = 64 * 1024;
// More than a pipe holds: ReadRest never chases a writer that goes on forever.
constexpr int kMaxRestPieces = 64;
} // namespace

OutputDrain::OutputDrain(app::UniqueFd readEnd, Sink sink)
    : readEnd_(std::move(readEnd)), sink_(std::move(sink)), buffer_(kPieceSize) {}

void OutputDrain::WaitAndRead(int timeoutMs, int wakeFd) {
    // A converter closes its output a moment before it can be reaped: waiting on its end as
    // well keeps that moment from costing a whole slice. Negative descriptors are not polled.
    pollfd watched[2] = {{readEnd_.Get(), POLLIN, 0}, {wakeFd, POLLIN, 0}};
    const int ready = ::poll(watched, 2, timeoutMs);
    if (ready > 0 && watched[0].revents != 0)
        ReadPiece();
}

void OutputDrain::ReadRest() {
    for (int piece = 0; piece < kMaxRestPieces && ReadPiece(); ++piece) {
    }
}

bool OutputDrain::ReadPiece() {
    if (!readEnd_.IsOpen())
        return false;
    ssize_t count;
    do
        count = ::read(readEnd_.Get(), buffer_.data(), buffer_.size());
    while (count < 0 && errno == EINTR);
    if (count > 0) {
        const std::string_view piece(buffer_.data(), std::size_t(count));
        lastLine_.Feed(piece);
        if (sink_)
            sink_(piece);
        return true;
    }
    if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
        return false;
    // The end of the pipe (every writer has closed it), or a read that cannot go on.
    readEnd_.Reset();
    return false;
}

} // namespace process
