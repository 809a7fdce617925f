#pragma once

#include <cstdint>
#include <functional>

namespace base {

// The one list of what must not outlive the program however it ends, short of kill -9. A normal
// end undoes these things through their owners' destructors; an abrupt end runs no destructor,
// so each owner registers here what undoes its thing, for as long as the thing exists: a
// converter still running, a scratch directory. The abrupt ends are the error box's Cancel,
// a signal that ends the program, and exit() called from inside a handler (Qt's answer to a
// lost connection to the X server): app/abrupt_end_handling.h.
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

// Makes sure that CleanUpForAbruptEnd runs when exit() ends the program. Call it once before
// the first registration can happen.
void CleanUpAtExit();

} // namespace base
