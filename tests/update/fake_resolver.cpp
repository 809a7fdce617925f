#include "tests/update/fake_resolver.h"

#include <QtGlobal>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <dlfcn.h>
#include <mutex>
#include <netdb.h>
#include <pthread.h>
#include <string>

namespace {

// Every wait here ends on an event; this only stops a broken run from hanging.
constexpr std::chrono::seconds Bound{30};

struct State {
    std::mutex mutex;
    std::condition_variable changed;
    bool held = false;
    std::string name;  // held besides BlackHole
    pthread_t owner{}; // the test's thread, which must never block in a lookup
    bool blocked = false;
    bool released = false;
    bool lookupMade = false;
    pthread_t lookupThread{};
    bool threadEnded = false;
    bool detached = false;
    bool joined = false;
};

State& Shared() {
    // Never destroyed: a lookup's thread may still use it while the process exits.
    static State* const state = new State;
    return *state;
}

template <typename Function> Function Next(const char* name) {
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

// Made on the held lookup's thread; its end is that thread's end.
struct ThreadEndNotice {
    ~ThreadEndNotice() {
        State& state = Shared();
        std::lock_guard lock(state.mutex);
        state.threadEnded = true;
        state.changed.notify_all();
    }
};

void HoldLookup() {
    State& state = Shared();
    std::unique_lock lock(state.mutex);
    // A lookup on the test's own thread would never be released: it fails at once instead.
    if (!state.held || ::pthread_equal(::pthread_self(), state.owner))
        return;
    static thread_local ThreadEndNotice notice;
    state.lookupMade = true;
    state.lookupThread = ::pthread_self();
    state.blocked = true;
    state.changed.notify_all();
    state.changed.wait(lock, [&] { return state.released; });
    state.blocked = false;
}

// Tells whether thread is the held lookup's, while that lookup is blocked.
bool IsBlockedLookup(const State& state, pthread_t thread) {
    return state.blocked && ::pthread_equal(thread, state.lookupThread);
}

// Whether a lookup of node is one to hold, or to fail at once when nothing holds it.
bool IsHeldName(const char* node) {
    if (std::strcmp(node, fake_resolver::BlackHole) == 0)
        return true;
    State& state = Shared();
    std::lock_guard lock(state.mutex);
    return state.held && state.name == node;
}

} // namespace

extern "C" int getaddrinfo(const char* node, const char* service, const struct addrinfo* hints,
                           struct addrinfo** result) {
    if (node && IsHeldName(node)) {
        HoldLookup();
        return EAI_NONAME;
    }
    static const auto next = Next<decltype(&::getaddrinfo)>("getaddrinfo");
    return next(node, service, hints, result);
}

extern "C" int pthread_join(pthread_t thread, void** value) {
    {
        State& state = Shared();
        std::lock_guard lock(state.mutex);
        if (IsBlockedLookup(state, thread)) {
            state.joined = true;
            state.released = true;
            state.changed.notify_all();
        }
    }
    static const auto next = Next<decltype(&::pthread_join)>("pthread_join");
    return next(thread, value);
}

extern "C" int pthread_detach(pthread_t thread) noexcept {
    {
        State& state = Shared();
        std::lock_guard lock(state.mutex);
        if (IsBlockedLookup(state, thread))
            state.detached = true;
    }
    static const auto next = Next<decltype(&::pthread_detach)>("pthread_detach");
    return next(thread);
}

namespace fake_resolver {

bool Interposes() {
    return ::dlsym(RTLD_DEFAULT, "getaddrinfo") == reinterpret_cast<void*>(&::getaddrinfo) &&
           ::dlsym(RTLD_DEFAULT, "pthread_join") == reinterpret_cast<void*>(&::pthread_join) &&
           ::dlsym(RTLD_DEFAULT, "pthread_detach") == reinterpret_cast<void*>(&::pthread_detach);
}

HeldLookup::HeldLookup(const char* name) {
    State& state = Shared();
    std::lock_guard lock(state.mutex);
    if (state.held)
        qFatal("only one HeldLookup may live at a time");
    state.held = true;
    state.name = name;
    state.owner = ::pthread_self();
    state.blocked = false;
    state.released = false;
    state.lookupMade = false;
    state.threadEnded = false;
    state.detached = false;
    state.joined = false;
}

HeldLookup::~HeldLookup() {
    Release();
    State& state = Shared();
    std::lock_guard lock(state.mutex);
    state.held = false;
}

bool HeldLookup::Blocked() const {
    State& state = Shared();
    std::lock_guard lock(state.mutex);
    return state.blocked;
}

bool HeldLookup::Detached() const {
    State& state = Shared();
    std::lock_guard lock(state.mutex);
    return state.detached;
}

bool HeldLookup::Joined() const {
    State& state = Shared();
    std::lock_guard lock(state.mutex);
    return state.joined;
}

bool HeldLookup::Release() {
    State& state = Shared();
    std::unique_lock lock(state.mutex);
    state.released = true;
    state.changed.notify_all();
    return state.changed.wait_for(lock, Bound,
                                  [&] { return !state.lookupMade || state.threadEnded; });
}

void HeldLookup::WhenBlocked(std::function<void()> action) {
    QObject::disconnect(&poll_, nullptr, nullptr, nullptr);
    QObject::connect(&poll_, &QTimer::timeout, [this, action = std::move(action)] {
        if (!Blocked())
            return;
        poll_.stop();
        action();
    });
    poll_.start(1);
}

} // namespace fake_resolver
