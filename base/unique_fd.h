#pragma once

#include <cerrno>
#include <unistd.h>
#include <utility>

namespace base {

// Owns one file descriptor and closes it when it goes, so that no path leaks it.
class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : fd_(fd) {}
    ~UniqueFd() { Close(); }

    UniqueFd(UniqueFd&& other) noexcept : fd_(other.Release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept {
        if (this != &other)
            Reset(other.Release());
        return *this;
    }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;

    int Get() const { return fd_; }
    bool IsOpen() const { return fd_ >= 0; }

    // Gives the descriptor up without closing it.
    int Release() { return std::exchange(fd_, -1); }

    // Closes the descriptor held and takes fd instead.
    void Reset(int fd = -1) {
        Close();
        fd_ = fd;
    }

    // Closes now; false when the system reports that written data may not have reached the
    // file. On Linux the descriptor is gone even when close is interrupted, so it is never
    // closed twice.
    bool Close() {
        if (fd_ < 0)
            return true;
        const int result = ::close(fd_);
        fd_ = -1;
        return result == 0 || errno == EINTR;
    }

private:
    int fd_ = -1;
};

} // namespace base
