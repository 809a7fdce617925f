#pragma once

#include <cerrno>

namespace base {

// Calls a system call again for as long as a signal interrupts it; its result otherwise.
template <typename Call> auto RetryOnInterrupt(Call call) {
    for (;;) {
        const auto result = call();
        if (result >= 0 || errno != EINTR)
            return result;
    }
}

} // namespace base
