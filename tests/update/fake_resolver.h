#pragma once

// A name server that never answers, without any name server. This fixture defines getaddrinfo,
// pthread_join and pthread_detach, and the test executable exports them, so that libcurl's own
// calls come here before libc's, although libcurl is loaded with dlopen(RTLD_LOCAL). Everything
// but a lookup of BlackHole goes on to libc's functions.

#include <QTimer>
#include <functional>

namespace fake_resolver {

// A name that never resolves: with a HeldLookup alive, its lookup does not even return.
inline constexpr char BlackHole[] = "black-hole.invalid";

// Whether libcurl's calls reach the definitions here rather than libc's. When not, a test of a
// held lookup would ask a real name server instead.
bool Interposes();

// While one lives, a lookup of BlackHole, or of the name it is given, blocks until it is
// released, and then fails as a name that does not exist. Its end releases the lookup and waits
// until the thread that made it has ended, so that no thread outlives the test. One lives at a
// time.
class HeldLookup {
public:
    explicit HeldLookup(const char* name = BlackHole);
    ~HeldLookup();
    HeldLookup(const HeldLookup&) = delete;
    HeldLookup& operator=(const HeldLookup&) = delete;

    // Whether a lookup of BlackHole is blocked now.
    bool Blocked() const;
    // Whether the thread of the blocked lookup was let go to end by itself (pthread_detach), or
    // waited for (pthread_join). Waiting for it releases the lookup, so that a fetch that waits
    // for its lookup fails the test instead of hanging it.
    bool Detached() const;
    bool Joined() const;

    // Releases the lookup and waits until its thread has ended; false when a generous bound
    // passed first.
    bool Release();

    // From now on, looks from the event loop whether the lookup is blocked, and once it is, runs
    // action, once: what a user may do while a check waits for its lookup.
    void WhenBlocked(std::function<void()> action);

private:
    QTimer poll_;
};

} // namespace fake_resolver
