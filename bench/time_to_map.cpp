/*
 * Times a program from just before its spawn to the mapping of a top-level window with a given
 * title. XConnection opens the display and installs a handler that ignores X errors. TimeToMap
 * watches the root for new children, subscribes to each one's structure events, and polls the
 * connection until a matching map or the timeout. Started terminates with SIGTERM and reaps the
 * child however TimeToMap returns, including through Fail.
 */
#include "bench/time_to_map.h"

// Qt's headers before Xlib's, whose macros (Status, Bool) they cannot take.
#include "bench/bench_support.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace bench {

namespace {

// Windows come and go while they are looked at; an error about one that is gone is no error.
int IgnoreXError(Display*, XErrorEvent*) {
    // Returning 0 drops every X error, not only those of windows already gone.
    return 0;
}

std::string WindowTitle(Display* display, Window window) {
    // The UTF-8 _NET_WM_NAME is tried first, up to 1024 32-bit units; a window without it falls
    // back to the WM_NAME that XFetchName reads.
    const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string title;
    if (XGetWindowProperty(display, window, netName, 0, 1024, False, utf8, &type, &format, &count,
                           &after, &data) == Success &&
        data) {
        // For this 8-bit property count is the byte length, so the title is copied without relying
        // on a terminator.
        title.assign(reinterpret_cast<char*>(data), count);
        XFree(data);
        return title;
    }
    char* name = nullptr;
    if (XFetchName(display, window, &name) && name) {
        title = name;
        XFree(name);
    }
    return title;
}

bool IsMapped(Display* display, Window window) {
    XWindowAttributes attributes{};
    // IsUnviewable counts as mapped as well: any state but IsUnmapped.
    return XGetWindowAttributes(display, window, &attributes) && attributes.map_state != IsUnmapped;
}

// A started program that is ended and reaped on every way out.
class Started {
public:
    explicit Started(const std::vector<std::string>& argv) {
        std::vector<char*> pointers;
        for (const std::string& argument : argv)
            pointers.push_back(const_cast<char*>(argument.c_str()));
        pointers.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        ::posix_spawn_file_actions_init(&actions);
        ::posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        ::posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
        // A failed spawn leaves pid_ at -1, so Ok reports it and the destructor neither signals
        // nor waits.
        if (::posix_spawn(&pid_, argv[0].c_str(), &actions, nullptr, pointers.data(), environ) != 0)
            pid_ = -1;
        ::posix_spawn_file_actions_destroy(&actions);
    }
    ~Started() {
        if (pid_ <= 0)
            return;
        ::kill(pid_, SIGTERM);
        int status = 0;
        // The wait is retried only on EINTR, so the child is reaped and leaves no zombie.
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
    }
    Started(const Started&) = delete;
    Started& operator=(const Started&) = delete;

    bool Ok() const { return pid_ > 0; }

private:
    pid_t pid_ = -1;
};

} // namespace

XConnection::XConnection() {
    display_ = XOpenDisplay(nullptr);
    if (!display_)
        Fail("cannot open the X display (DISPLAY is not set or not reachable)");
    XSetErrorHandler(IgnoreXError);
}

XConnection::~XConnection() {
    if (display_)
        XCloseDisplay(display_);
}

double TimeToMap(XConnection& x, const std::vector<std::string>& argv, const std::string& title,
                 double timeoutSeconds) {
    Display* display = x.Get();
    const Window root = DefaultRootWindow(display);
    // Every new top-level window is announced on the root; each is then watched for its
    // mapping, which a reparenting window manager reports to the window itself.
    XSelectInput(display, root, SubstructureNotifyMask);
    // With discard set, events queued before the start are thrown away, so only windows from this
    // program's run are seen.
    XSync(display, True);

    const Clock::time_point start = Clock::now();
    const Started program(argv);
    if (!program.Ok())
        Fail("cannot start " + argv[0]);
    // The connection's socket is what poll waits on between batches of events.
    const int fd = ConnectionNumber(display);
    for (;;) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            // Only direct children of the root are new top-level windows; others are ignored.
            if (event.type == CreateNotify && event.xcreatewindow.parent == root) {
                const Window window = event.xcreatewindow.window;
                XSelectInput(display, window, StructureNotifyMask);
                // Mapped before the watch began: caught here.
                if (IsMapped(display, window) && WindowTitle(display, window) == title)
                    return SecondsSince(start);
            } else if (event.type == MapNotify &&
                       WindowTitle(display, event.xmap.window) == title) {
                return SecondsSince(start);
            }
        }
        // The time left shrinks on each pass, so the overall limit holds however many unrelated
        // events arrive.
        const double left = timeoutSeconds - SecondsSince(start);
        if (left <= 0)
            Fail("no window titled \"" + title + "\" was mapped within the time allowed");
        // Events that Xlib has already buffered are drained by the loop above first. The +1 keeps
        // the timeout from rounding to 0: 0.4 ms left gives 0 + 1 = 1 ms, not a busy loop.
        pollfd watched{fd, POLLIN, 0};
        ::poll(&watched, 1, int(left * 1000) + 1);
    }
}

} // namespace bench
